// talvor: the content tool. Dispatches to the subcommands declared in
// Commands.hpp.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/talvor/Commands.hpp"

namespace {

// Exit codes: 1 when a command throws, 2 when the command line names no known command. Otherwise
// the subcommand's own return value is passed on.
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

using Runner = int (*)(const talvor::Args&);

// Pairs the word typed on the command line with the function that runs it. A new command needs a
// row in main's table and its own lines in the usage text, which isn't generated from the table.
struct Subcommand {
    const char* name;
    Runner run;
};

// The caller picks the stream: stdout when help was asked for, stderr when the usage accompanies
// an error, so that error text stays out of piped output.
void printUsage(FILE* out)
{
    std::fputs("usage: talvor <command> [arguments]\n"
               "\n"
               "commands:\n"
               "  dump FILE [--window WxH] [--project PROJECT]\n"
               "      print a project or level file as JSON, read by the game's own loader\n"
               "  build SRC OUT\n"
               "      compile the readable editor sources in SRC into OUT/stage/ (the build runs it)\n"
               "  save show FILE | save new FILE --resources DIR\n"
               "      print a save file as JSON, or write a new player's save\n"
               "  lint RESOURCES\n"
               "      check a resource tree for broken references; one line per problem\n"
               "  preview PROJECT --pattern NAME [--frames N] [--json] [--png OUT] [--model NAME] [--resources DIR]\n"
               "      fire one bullet pattern on a still stage; its bullets frame by frame, or their paths as a PNG\n"
               "  map LEVEL --project PROJECT --png OUT [--scale S] [--resources DIR]\n"
               "      draw a whole level as a PNG: placements, paths, groups and screen rows\n"
               "\n"
               "`talvor <command> --help` describes one command.\n",
               out);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before argv[1] is read, and it also guarantees that argv + 2 below doesn't pass
    // the end of the range.
    if (argc < 2) {
        printUsage(stderr);
        return kBadArguments;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }
    const Subcommand subcommands[] = {
        {"dump", talvor::runDump}, {"build", talvor::runBuild},     {"save", talvor::runSave},
        {"lint", talvor::runLint}, {"preview", talvor::runPreview}, {"map", talvor::runMap},
    };
    // Drops the program and command names: "talvor lint res" leaves just "res", and a bare "talvor
    // lint" leaves an empty list.
    const talvor::Args args(argv + 2, argv + argc);
    for (const Subcommand& sub : subcommands) {
        if (command != sub.name)
            continue;
        // Whatever a damaged file makes a command throw ends it with a line, never an abort.
        try {
            return sub.run(args);
        } catch (const std::exception& e) {
            // Args may be empty, so front() is read only after the test. The first argument is
            // printed as the likely culprit, as in "talvor dump a.json: reason"; without arguments
            // the line is "talvor dump: reason".
            std::fprintf(stderr, "talvor %s: %s%s%s\n", sub.name, args.empty() ? "" : args.front().c_str(),
                         args.empty() ? "" : ": ", e.what());
            return kFailed;
        }
    }
    // Reached only when no table row matched, since a match returns from inside the loop.
    std::fprintf(stderr, "talvor: unknown command '%s'\n", command.c_str());
    printUsage(stderr);
    return kBadArguments;
}
