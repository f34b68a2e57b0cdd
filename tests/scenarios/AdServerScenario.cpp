// Runs one scenario against a publisher's ad-settings server: serves a folder on a free loopback
// port, runs the game on a fresh data folder with --ad-server pointing there, and ends with the
// game's exit code. A run that outlives its time limit is killed and fails.
//
//   ad_server_scenario --serve DIR --exe ZUNKDRIVE --script FILE --work DIR [--timeout SECONDS]
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "ad_server_scenario: %s\n", message.c_str());
    return 2;
}

// The child's exit code, or -1 when it was killed for running too long (or could not be waited on).
int WaitFor(pid_t child, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            std::fprintf(stderr, "ad_server_scenario: the game ended by signal %d\n", WTERMSIG(status));
            return -1;
        }
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "ad_server_scenario: the game ran longer than %.0f s and was stopped\n",
                         timeoutSeconds);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options{{"--timeout", "100"}};
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* required : {"--serve", "--exe", "--script", "--work"})
        if (!options.count(required)) return Fail(std::string("missing ") + required);
    const double timeout = std::atof(options["--timeout"].c_str());
    if (timeout <= 0) return Fail("--timeout needs a number of seconds");

    std::error_code ec;
    const std::filesystem::path work = options["--work"];
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work, ec);
    if (ec) return Fail("cannot make the data folder " + work.string() + ": " + ec.message());

    httplib::Server server;
    if (!server.set_mount_point("/", options["--serve"])) return Fail("cannot serve " + options["--serve"]);
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return Fail("cannot bind a loopback port");
    std::thread serving([&] { server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::printf("ad_server_scenario: serving %s at %s\n", options["--serve"].c_str(), url.c_str());
    std::fflush(stdout);

    std::vector<std::string> args = {options["--exe"], "--headless",       "--seed",      "1",
                                     "--data-dir",     work.string(),      "--ad-server", url,
                                     "--script",       options["--script"]};
    std::vector<char*> argvChild;
    for (auto& a : args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);

    int rc = -1;
    const pid_t child = fork();
    if (child == 0) {
        execv(argvChild[0], argvChild.data());
        std::perror("ad_server_scenario: cannot start the game");
        _exit(127);
    }
    if (child > 0) {
        rc = WaitFor(child, timeout);
    } else {
        std::perror("ad_server_scenario: fork");
    }

    server.stop();
    serving.join();
    if (rc != 0)
        std::fprintf(stderr, "ad_server_scenario: %s failed (exit %d)\n", options["--script"].c_str(), rc);
    return rc == 0 ? 0 : 1;
}
