// The archive tool's command line:
//   cfltool pack [--force] [--filter CODE] OUT.cfl FILE...
//   cfltool list ARCHIVE
//   cfltool extract ARCHIVE NAME [OUT]
//   cfltool append HOST ARCHIVE
//   cfltool check ARCHIVE
//   cfltool sheet ARCHIVE OUT.png
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/resource_filter.h"
#include "archive_check.h"
#include "block_sheet.h"
#include "cfltool_commands.h"

namespace {

void PrintUsage(FILE* stream) {
    std::fprintf(stream,
                 "usage: cfltool pack [--force] [--filter CODE] OUT.cfl FILE...\n"
                 "       cfltool list ARCHIVE\n"
                 "       cfltool extract ARCHIVE NAME [OUT]\n"
                 "       cfltool append HOST ARCHIVE\n"
                 "       cfltool check ARCHIVE\n"
                 "       cfltool sheet ARCHIVE OUT.png\n"
                 "pack overwrites an existing OUT.cfl only when it is a CFL3 archive, or with "
                 "--force.\n"
                 "list shows control bytes and backslashes in names as C escapes: \\n \\r "
                 "\\t \\\\ \\xHH.\n"
                 "append adds ARCHIVE only when it opens and every entry decodes.\n"
                 "check loads ARCHIVE as the game does and lists every problem.\n"
                 "sheet draws every block of ARCHIVE with its shape and values into a PNG.\n"
                 "CODE is decimal or 0x hex; the default 0xFFFF picks the smallest result.\n"
                 "Filters:\n");
    // ForEachFilter supplies this list. Its callback receives the description before the name,
    // while the format prints the name first.
    ForEachFilter([stream](uint32_t id, const char* description, const char* name) {
        std::fprintf(stream, "  0x%08X %-8s %s\n", id, name, description);
    });
}

int Fail(const char* message, const char* detail) {
    std::fprintf(stderr, "cfltool: %s%s\n", message, detail);
    return 1;
}

// Decimal, or hex after "0x"; the whole text must be a number that fits 32 bits.
bool ParseFilterCode(const char* text, uint32_t* code) {
    // The prefix alone picks the base, so "010" is decimal ten, not octal eight, and "0x10" is
    // sixteen.
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    // strtoull would accept a sign or a leading space and turn "-1" into a huge value. A bare "0x"
    // leaves no digits and also ends here.
    if (*digits == '\0' || *digits == '-' || *digits == '+' || *digits == ' ') {
        return false;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits, &end, hex ? 16 : 10);
    // In "12z" end stops at the "z". A number too large even for strtoull comes back as its
    // maximum, so the range test rejects it as well. On failure *code keeps its old value.
    if (*end != '\0' || value > UINT32_MAX) {
        return false;
    }
    *code = static_cast<uint32_t>(value);
    return true;
}

int RunPack(int argc, char** argv) {
    uint32_t filterCode = kBestCompressor;
    bool force = false;
    int first = 2;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--force") == 0) {
            force = true;
        } else if (std::strcmp(argv[first], "--filter") == 0) {
            if (first + 1 >= argc || !ParseFilterCode(argv[first + 1], &filterCode)) {
                return Fail("--filter needs a code in decimal or 0x hex: ",
                            first + 1 < argc ? argv[first + 1] : "(none)");
            }
            // Steps over the code; the loop's own increment then passes "--filter". In "pack
            // --filter 5 a.cfl b" first goes from 2 to 4, leaving argc - first = 2, the least that
            // is accepted.
            ++first;
        } else {
            // The first word that is neither option becomes the output archive. Whatever follows
            // is a file name, even "--force".
            break;
        }
    }
    if (argc - first < 2) {
        return Fail("pack needs an output archive and at least one file", "");
    }
    return PackArchive(argv[first], std::vector<std::string>(argv + first + 1, argv + argc),
                       filterCode, force);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        PrintUsage(stdout);
        return 0;
    }
    // The number of files varies, so RunPack checks the count itself. The other commands compare
    // argc, which includes the program and command names.
    if (command == "pack") {
        return RunPack(argc, argv);
    }
    if (command == "list" && argc == 3) {
        return ListArchive(argv[2]);
    }
    if (command == "extract" && (argc == 4 || argc == 5)) {
        // An omitted OUT is passed on as an empty string.
        return ExtractEntry(argv[2], argv[3], argc == 5 ? argv[4] : "");
    }
    if (command == "append" && argc == 4) {
        return AppendArchive(argv[2], argv[3]);
    }
    if (command == "check" && argc == 3) {
        return CheckArchive(argv[2]);
    }
    if (command == "sheet" && argc == 4) {
        return DrawBlockSheet(argv[2], argv[3]);
    }
    // Only a known command whose argument count matched no branch gets here. A new command with a
    // fixed count belongs in this list too, or a wrong count would be reported as an unknown
    // command.
    if (command == "list" || command == "extract" || command == "append" || command == "check" ||
        command == "sheet") {
        return Fail("wrong number of arguments for ", argv[1]);
    }
    return Fail("unknown command: ", argv[1]);
}
