// The command line: the DOS switch, the long options, and --init making a
// home directory from the shipped files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/home_init.h"
#include "tests/support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// Builds the argument array as main would get it, with the program name at index 0, so {"/c"}
// gives a count of 2. The array has no closing null pointer; the count alone bounds it. The casts
// only satisfy the char** parameter.
CommandLine parse(std::vector<const char*> arguments) {
    std::vector<char*> argv = {const_cast<char*>("quillor")};
    for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
    return parseCommandLine(int(argv.size()), argv.data());
}

// Runs `action` with two temporary streams; returns the status and leaves
// what was written in `out` and `err`.
struct Streams {
    // Each run replaces both texts, so they describe the latest run only.
    std::string out, err;
    template <typename Action>
    int run(Action action) {
        // A temporary file is deleted by the system once it is closed, which contents() does after
        // reading it.
        std::FILE* o = std::tmpfile();
        std::FILE* e = std::tmpfile();
        int status = action(o, e);
        out = contents(o);
        err = contents(e);
        return status;
    }
    // Takes over the stream: it reads the whole text and closes it, so the caller must not use the
    // stream again. The rewind returns to the start and is also what C requires between writing
    // and reading the same stream.
    static std::string contents(std::FILE* f) {
        std::string text;
        std::rewind(f);
        // The variable is an int so that the byte 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
        std::fclose(f);
        return text;
    }
};

// Only the second character of the first argument counts, in either case and whatever precedes it:
// "xe" asks for the hardware screen, while "-q" means nothing. A switch can stand together with a
// long option, as in "/c --version", which keeps wipe set. A lone "--" ends the options, so the
// "--help" behind it is ignored and the program runs.
TEST(CommandLine, TheSwitchIsTheSecondCharacterOfTheFirstArgumentAndLongOptionsAreNeverSwitches) {
    struct Case {
        std::vector<const char*> arguments;
        CommandAction action;
        bool wipe, hardware;
        std::string initDirectory;
    };
    const Case cases[] = {
        {{}, CommandAction::Run, false, false, ""},
        {{"/c"}, CommandAction::Run, true, false, ""},
        {{"-C"}, CommandAction::Run, true, false, ""},
        {{"xe"}, CommandAction::Run, false, true, ""},
        {{"/E", "/c"}, CommandAction::Run, false, true, ""},  // further arguments ignored
        {{"-q"}, CommandAction::Run, false, false, ""},
        {{"--help"}, CommandAction::Help, false, false, ""},
        {{"/c", "--version"}, CommandAction::Version, true, false, ""},
        {{"--init", "home"}, CommandAction::Init, false, false, "home"},
        {{"--init=league 94"}, CommandAction::Init, false, false, "league 94"},
        {{"--", "--help"}, CommandAction::Run, false, false, ""},
        {{"--colour"}, CommandAction::Error, false, false, ""},
        {{"--init"}, CommandAction::Error, false, false, ""},
        {{"--init="}, CommandAction::Error, false, false, ""},
        {{"--help=x"}, CommandAction::Error, false, false, ""},
    };
    for (const Case& c : cases) {
        // The empty argument list needs its own label, since element 0 of an empty vector may not
        // be read.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.wipe, c.wipe);
        EXPECT_EQ(line.forceHardware, c.hardware);
        EXPECT_EQ(line.initDirectory, c.initDirectory);
        // An error text must be there exactly when the action is Error, so no other action may
        // leave one behind.
        EXPECT_EQ(line.error.empty(), c.action != CommandAction::Error);
    }
}

// Each request is checked on both streams, so that text sent to the wrong one is noticed. Help and
// version end with status 0.
TEST(CommandLine, HelpAndVersionGoToStandardOutputAndABadOptionToStandardErrorWithStatusTwo) {
    Streams s;
    EXPECT_EQ(s.run([](std::FILE* o, std::FILE* e) { return runCommandLineAction(parse({"--help"}), o, e); }), 0);
    EXPECT_TRUE(s.out.starts_with("Usage: quillor")) << s.out;
    EXPECT_NE(s.out.find("--init DIR"), std::string::npos);
    EXPECT_EQ(s.err, "");

    EXPECT_EQ(s.run([](std::FILE* o, std::FILE* e) { return runCommandLineAction(parse({"--version"}), o, e); }), 0);
    EXPECT_TRUE(s.out.starts_with("quillor (QUILLOR Fantasy Baseball) 2.17\n")) << s.out;
    EXPECT_EQ(s.err, "");

    EXPECT_EQ(s.run([](std::FILE* o, std::FILE* e) { return runCommandLineAction(parse({"--colour"}), o, e); }),
              kExitUsage);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err,
              "quillor: unrecognized option '--colour'\nTry 'quillor --help' for more information.\n");
}

// Gives each test two separate directories: `shipped` plays the installed files that are copied
// from, `scratch` is where homes are made. The short file contents, "teams" and "help", let a test
// tell a copied file from one that was there before.
class InitHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.made() && scratch.made());
        shipped.write("mlteams.db", "teams");
        shipped.write("help.dat", "help");
    }
    // Runs initHome with the shipped directory, passed with a slash at its end, and returns its
    // status; the messages stay in `streams` until the next run.
    int init(const fs::path& home) {
        return streams.run([&](std::FILE* o, std::FILE* e) {
            return initHome(home.string(), shipped.path().string() + "/", o, e);
        });
    }
    test_support::TemporaryDirectory shipped{"quillor-shipped-"};
    test_support::TemporaryDirectory scratch{"quillor-init-"};
    Streams streams;
};

TEST_F(InitHome, AMissingOrEmptyDirectoryBecomesAHomeWithTheShippedFiles) {
    // The first home lacks its parent directory too, so both levels must be made; the second
    // exists and is empty.
    for (const fs::path& home : {scratch / "new/league", scratch.path()}) {
        SCOPED_TRACE(home.string());
        ASSERT_EQ(init(home), 0) << streams.err;
        EXPECT_EQ(test_support::readHostFile(home / "mlteams.db"), "teams");
        EXPECT_EQ(test_support::readHostFile(home / "help.dat"), "help");
        EXPECT_TRUE(fs::is_directory(home / "yearly"));
        EXPECT_TRUE(fs::is_directory(home / "update"));
        EXPECT_NE(streams.out.find("cd "), std::string::npos);
        fs::remove_all(scratch / "new");  // so the scratch directory is empty next
    }
}

// One of these files is enough to make a directory count as a league's home, whatever the case of
// its name or of the directory it lies in.
TEST_F(InitHome, AHomeHoldingALeagueIsLeftAsItIsWithStatusOne) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"pro teams", "MLTEAMS.DB"},
        {"league", "flleague.db"},
        {"teams", "flteams.db"},
        {"tables", "YEARLY/player.db"},
        {"update files", "update/u040493.upd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting over is needed because a file left from the case before would cause the refusal
        // by itself.
        fs::remove_all(scratch / "home");
        fs::create_directories(scratch / "home/yearly");
        // For "YEARLY/player.db" this makes a second directory beside "yearly" where the host
        // tells case apart; for a file at the top level the parent exists already and the call
        // does nothing.
        fs::create_directories((scratch / "home" / c.file).parent_path());
        test_support::writeHostFile(scratch / "home" / c.file, "season");
        // The shipped help.dat holds "help", so finding "old help" afterwards shows that the
        // refusal came before anything was copied.
        test_support::writeHostFile(scratch / "home/help.dat", "old help");
        EXPECT_EQ(init(scratch / "home"), 1);
        EXPECT_NE(streams.err.find("already holds a league"), std::string::npos) << streams.err;
        EXPECT_EQ(streams.out, "");
        EXPECT_EQ(test_support::readHostFile(scratch / "home" / c.file), "season");
        EXPECT_EQ(test_support::readHostFile(scratch / "home/help.dat"), "old help");
    }
}

TEST_F(InitHome, NoShippedFilesAFileInTheWayOrAPathTheProgramRefusesChangeNothing) {
    EXPECT_EQ(streams.run([&](std::FILE* o, std::FILE* e) { return initHome((scratch / "h").string(), "", o, e); }), 1);
    // A failed start must not leave an empty directory behind.
    EXPECT_FALSE(fs::exists(scratch / "h"));
    scratch.write("plain", "x");
    EXPECT_EQ(init(scratch / "plain"), 1);
    EXPECT_NE(streams.err.find("not a directory"), std::string::npos);

    // Start-up refuses these homes, so they are not made.
    const fs::path refused[] = {scratch / std::string(250, 'l'), scratch / "back\\slash"};
    // Both homes get the same message: the name of 250 letters is too long once the scratch path
    // stands before it, and the other holds a backslash, which separates directories in a DOS
    // path.
    for (const fs::path& home : refused) {
        EXPECT_EQ(init(home), 1) << home;
        EXPECT_NE(streams.err.find("the path is too long for QUILLOR"), std::string::npos) << streams.err;
        EXPECT_FALSE(fs::exists(home));
    }
}

}  // namespace
