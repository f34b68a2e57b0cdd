#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zunk::content {

// One thing wrong in a content file: which file, which record in it ("level 3", "vehicle 0",
// "document" for the file as a whole), which key inside the record ("check.reward",
// "parts[2].mirror", "-" for the record itself) and what is wrong, in the content's own words.
struct Problem {
    std::string file;
    std::string record;
    std::string key;
    std::string what;

    // "file: record: key: what is wrong"
    std::string Line() const;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// The problems found while reading content, in the order they were found.
class Problems {
public:
    void Add(std::string file, std::string record, std::string key, std::string what);
    void Append(const Problems& other);

    const std::vector<Problem>& list() const { return list_; }
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    std::vector<std::string> Lines() const;

    // Each problem as an error line of the platform log.
    void Log() const;
    // Each problem on a line of its own.
    void Print(std::ostream& out) const;

private:
    std::vector<Problem> list_;
};

}  // namespace zunk::content
