#include "run_tool.h"
#include "support.h"

#include <set>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::set<std::filesystem::path> entries(const std::filesystem::path &dir)
{
	std::set<std::filesystem::path> names;
	for (const auto &entry : std::filesystem::directory_iterator(dir))
		names.insert(entry.path().filename());
	return names;
}

class Cli : public TempDirTest {};

TEST_F(Cli, WithoutAPathPrintsUsageAndTouchesNothing)
{
	const RunResult r = run_tool({}, dir);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(
		r.err, "Nullform: makes an empty 720 KB msxPlayer disk save file" NL "Usage:Nullform msxPlayer_sav_file" NL);
	EXPECT_TRUE(entries(dir).empty());
}

struct Invocation {
	const char *name;
	std::vector<std::string> args;
};

void PrintTo(const Invocation &c, std::ostream *os)
{
	*os << c.name;
}

class CliWrites : public TempDirTest, public ::testing::WithParamInterface<Invocation> {};

// The first argument is the path, taken as it stands; the rest are ignored.
TEST_P(CliWrites, TheDiskSilentlyAtTheFirstArgument)
{
	const std::vector<std::string> &args = GetParam().args;
	const RunResult r = run_tool(args, dir);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "");
	const std::filesystem::path name = std::filesystem::u8path(args.front());
	EXPECT_EQ(entries(dir), std::set<std::filesystem::path>{ name });
	EXPECT_EQ(read_file(dir / name), expected_save_file());
}

INSTANTIATE_TEST_SUITE_P(Arguments, CliWrites,
	::testing::Values(Invocation{ "OnePath", { "blank.sav" } },
		Invocation{ "ExtraArgumentsIgnored", { "blank.sav", "second.sav", "--help" } },
		Invocation{ "NoExtensionAdded", { "blank" } }, Invocation{ "NoOptions", { "--help" } },
		Invocation{ "NonAsciiName", { "\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9\xE3\x82\xAF 1.sav" } }),
	[](const ::testing::TestParamInfo<Invocation> &info) { return std::string(info.param.name); });

class CliCannotOpen : public TempDirTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CliCannotOpen, FailsWithoutAMessage)
{
	std::filesystem::create_directory(dir / "folder");
	const RunResult r = run_tool({ GetParam() }, dir);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(entries(dir), std::set<std::filesystem::path>{ "folder" });
	EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

std::string path_case_name(const ::testing::TestParamInfo<std::string> &info)
{
	static const char *const names[] = { "Empty", "Folder", "MissingFolder" };
	return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Paths, CliCannotOpen, ::testing::Values("", "folder", "missing/blank.sav"), path_case_name);

#ifdef _WIN32

// The README's lines for the Command Prompt, in its ```bat blocks, run as
// printed in the folder that holds nullform.exe, one after the other: each
// writes what it names, no more, and each status shows as the README says.
TEST_F(Cli, TheReadmesCommandPromptLinesWorkAsPrinted)
{
	std::string script = "@echo off\r\n";
	for (const std::string &line : readme_lines("```bat"))
		script += line + "\r\n";
	write_file(dir / "readme.cmd", Bytes(script.begin(), script.end()));
	std::filesystem::copy_file(tool_path(), dir / "nullform.exe");
	const char *shell = std::getenv("ComSpec");
	ASSERT_NE(shell, nullptr) << "no ComSpec in the environment";

	const RunResult r = run_tool({ "/c", "readme.cmd" }, dir, {}, std::filesystem::u8path(shell));
	// blank.sav and "my disk.sav": 0; a missing folder: 1; /?: 1; NUL: 0.
	EXPECT_EQ(r.out, "0\r\n1\r\n1\r\n0\r\n") << "the statuses that the README's lines show:\n" << script;
	EXPECT_EQ(r.err, "");
	// No "my", no NUL, and no --help after del --help.
	EXPECT_EQ(
		entries(dir), (std::set<std::filesystem::path>{ "blank.sav", "my disk.sav", "nullform.exe", "readme.cmd" }));
	EXPECT_EQ(read_file(dir / "blank.sav"), expected_save_file());
	EXPECT_EQ(read_file(dir / "my disk.sav"), expected_save_file());
}

struct HeldOpen {
	const char *name;
	DWORD share; // what the program that holds the file lets others do
	bool mapped; // whether it also maps a view of the file into its memory
	int status;
	bool replaced;
};

void PrintTo(const HeldOpen &c, std::ostream *os)
{
	*os << c.name;
}

class CliHeldOpen : public TempDirTest, public ::testing::WithParamInterface<HeldOpen> {};

// An emulator may hold the save file open while the user runs the tool. What
// happens is that program's choice, as the README says: a file it lets nobody
// write is left as it is, and one it shares for writing is replaced, unless
// it has mapped a view of it, as Windows lets no one empty a mapped file.
TEST_P(CliHeldOpen, AsTheOtherProgramShares)
{
	const HeldOpen &c = GetParam();
	const std::filesystem::path path = dir / "held.sav";
	const Bytes earlier(1000, 0xEE);
	write_file(path, earlier);
	HANDLE held = CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, c.share, nullptr, OPEN_EXISTING,
		FILE_ATTRIBUTE_NORMAL, nullptr);
	ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
	HANDLE mapping = nullptr;
	void *view = nullptr;
	if (c.mapped) {
		mapping = CreateFileMappingW(held, nullptr, PAGE_READWRITE, 0, 0, nullptr);
		EXPECT_NE(mapping, nullptr) << GetLastError();
		view = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
		EXPECT_NE(view, nullptr) << GetLastError();
	}
	const RunResult r = run_tool({ "held.sav" }, dir);
	if (view)
		UnmapViewOfFile(view);
	if (mapping)
		CloseHandle(mapping);
	CloseHandle(held);

	EXPECT_EQ(r.status, c.status);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(read_file(path), c.replaced ? expected_save_file() : earlier);
}

INSTANTIATE_TEST_SUITE_P(Sharing, CliHeldOpen,
	::testing::Values(HeldOpen{ "SharedWithNobody", 0, false, 1, false },
		HeldOpen{ "SharedForReading", FILE_SHARE_READ, false, 1, false },
		HeldOpen{ "SharedForWriting", FILE_SHARE_READ | FILE_SHARE_WRITE, false, 0, true },
		HeldOpen{ "SharedForWritingAndMapped", FILE_SHARE_READ | FILE_SHARE_WRITE, true, 1, false }),
	[](const ::testing::TestParamInfo<HeldOpen> &info) { return std::string(info.param.name); });

#else

#ifdef NULLFORM_VALGRIND

struct MemcheckRow {
	const char *name;
	const char *path;
	int status;
	const char *message;
};

void PrintTo(const MemcheckRow &c, std::ostream *os)
{
	*os << c.name;
}

class CliMemcheck : public TempDirTest, public ::testing::WithParamInterface<MemcheckRow> {};

// A byte the tool never set would still pass wherever the stack happens to
// hold zeros, and so would a decision taken on one. memcheck sees both, in the
// tool's own code too: the tool uses the shared C library, whose string and
// stream functions memcheck replaces with its own exact ones.
TEST_P(CliMemcheck, NoUninitialisedByteIsUsed)
{
	if (std::string(NULLFORM_VALGRIND).empty())
		SKIP_UNLESS_REQUIRED("valgrind is not installed (Debian: valgrind)");
	const MemcheckRow &c = GetParam();
	const RunResult r = run_tool(
		{ c.path }, dir, { NULLFORM_VALGRIND, "--tool=memcheck", "--quiet", "--error-exitcode=99", "--vgdb=no" });
	EXPECT_EQ(r.status, c.status) << r.err;
	EXPECT_EQ(r.err, c.message);
}

INSTANTIATE_TEST_SUITE_P(Runs, CliMemcheck,
	::testing::Values(
		MemcheckRow{ "WholeDisk", "blank.sav", 0, "" }, MemcheckRow{ "FullDevice", "/dev/full", 1, "Write error.\n" }),
	[](const ::testing::TestParamInfo<MemcheckRow> &info) { return std::string(info.param.name); });

#endif

#endif

} // namespace
