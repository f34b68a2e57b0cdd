/*
 * Keeps faults found in content as four-part entries and formats each as one colon-separated line.
 * Lines, Log and Print all go through Problem::Line, so the log, a stream and a returned list show
 * the same wording in the order the faults were added.
 */
#include "game/content/Problems.h"

#include "platform/services/Log.h"

namespace zunk::content {

std::string Problem::Line() const {
    return file + ": " + record + ": " + key + ": " + what;
}

void Problems::Add(std::string file, std::string record, std::string key, std::string what) {
    list_.push_back({std::move(file), std::move(record), std::move(key), std::move(what)});
}

void Problems::Append(const Problems& other) {
    list_.insert(list_.end(), other.list_.begin(), other.list_.end());
}

std::vector<std::string> Problems::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(list_.size());
    for (const Problem& p : list_) lines.push_back(p.Line());
    return lines;
}

void Problems::Log() const {
    for (const Problem& p : list_) engine::Log::Error(p.Line());
}

void Problems::Print(std::ostream& out) const {
    for (const Problem& p : list_) out << p.Line() << '\n';
}

}  // namespace zunk::content
