// The lossy relay (tools/netrelay) as a child process of a test, stopped with the test.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

struct RelayProcess {
    pid_t pid = -1;
    uint16_t port = 0;

    // Starts the relay towards a loopback port with the given rate options; false when it did not
    // say which port it listens on.
    bool Start(uint16_t target, const std::vector<std::string>& options) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        std::vector<std::string> words = {NETRELAY_PATH,          "--listen",  "0", "--target",
                                          std::to_string(target), "--seconds", "60"};
        words.insert(words.end(), options.begin(), options.end());
        pid = fork();
        if (pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        FILE* out = fdopen(pipeEnds[0], "r");
        unsigned listening = 0;
        const bool said = out != nullptr && std::fscanf(out, "listening on %u", &listening) == 1;
        if (out != nullptr)
            std::fclose(out);
        port = static_cast<uint16_t>(listening);
        return pid > 0 && said;
    }

    ~RelayProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};
