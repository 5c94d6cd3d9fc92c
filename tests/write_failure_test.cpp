// Writes that fail at a chosen byte. Each row of the table below runs in a
// process of its own under a file size limit, which tests/size_limit.sh puts
// on this program and so on the tool it starts: a write that meets the limit
// fails there, on any file system, under Wine as on Linux.
// tests/CMakeLists.txt reads the table and gives each row its limit: a row
// stands on one line of its own, and configure stops on one it cannot read.
#include "nullform.h"
#include "run_tool.h"
#include "support.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// No limit, and the path is a device that takes no byte at all.
constexpr long long FULL_DEVICE = -1;

struct WriteFailure {
	const char *name;
	long long limit;     // bytes that the file may hold, or FULL_DEVICE
	const char *message; // what a writer without a buffer prints: the message of the write that meets the limit
};

// A record is a 4-byte number and 512 sector bytes, 516 in all.
constexpr WriteFailure write_failures[] = {
	{ "InsideASector", 104, "Write error.\n" },
	{ "AtARecordsEdge", 516, "Sector No Write error.\n" },
	{ "InsideARecordsNumber", 518, "Sector No Write error.\n" },
	{ "BeforeTheLastNumber", 6708, "Sector No Write error.\n" },
	{ "TheLastByte", 7223, "Write error.\n" },
	{ "FullDevice", FULL_DEVICE, "Sector No Write error.\n" },
};

int make_pipe(int fds[2])
{
#ifdef _WIN32
	return _pipe(fds, 4096, _O_BINARY);
#else
	return pipe(fds);
#endif
}

class WriteFails : public TempDirTest {
protected:
	void SetUp() override
	{
		if (const char *why = std::getenv("NULLFORM_SIZE_LIMIT_MISSING"))
			SKIP_UNLESS_REQUIRED(why);
		const char *name = std::getenv("NULLFORM_WRITE_FAILURE");
		if (name == nullptr)
			SKIP_UNLESS_REQUIRED("no row named: ctest runs each row under its own size limit (tests/size_limit.sh)");
		for (const WriteFailure &r : write_failures)
			if (std::strcmp(r.name, name) == 0)
				row = &r;
		ASSERT_NE(row, nullptr) << "no row named " << name;
		TempDirTest::SetUp();
		path = row->limit == FULL_DEVICE ? std::filesystem::path("/dev/full") : dir / "disk.sav";
	}

	// What got through: the start of the disk, every byte that the limit let
	// through and none after the failure.
	void expect_bytes_let_through() const
	{
		if (row->limit != FULL_DEVICE)
			expect_start_of_the_disk(path, std::size_t(row->limit));
	}

	const WriteFailure *row = nullptr;
	std::filesystem::path path;
};

// The tool as a user runs it: its buffered bytes fail in a write or in the
// final flush, and either way the run fails once, loudly.
TEST_F(WriteFails, TheToolFailsWithOneMessage)
{
	const RunResult r = run_tool({ path.string() }, dir);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "Write error." NL);
	expect_bytes_let_through();
}

// Without a buffer, each part of a record reaches the file in a write of its
// own, so the write that fails is known exactly. What it prints goes to a
// pipe: a file for it would be held to the limit too.
TEST_F(WriteFails, AnUnbufferedWriterStopsAtTheWriteThatFails)
{
	std::FILE *stream = std::fopen(path.string().c_str(), "wb");
	// Plain tests, so the static analysis sees the stream closed on every path.
	if (stream == nullptr)
		FAIL() << "cannot create " << path;
	int fds[2] = { -1, -1 };
	const int saved_stderr = dup(2);
	if (std::setvbuf(stream, nullptr, _IONBF, 0) != 0 || make_pipe(fds) != 0 || saved_stderr == -1 ||
		dup2(fds[1], 2) == -1) {
		(void)std::fclose(stream);
		FAIL() << "cannot turn off the stream's buffer, or send standard error to a pipe";
	}
	const int status = write_save_stream(stream);
	(void)std::fflush(stderr);
	const bool restored = dup2(saved_stderr, 2) != -1;
	close(saved_stderr);
	close(fds[1]);
	ASSERT_TRUE(restored) << "cannot give standard error back";
	char err[64] = {};
	const auto got = read(fds[0], err, sizeof err - 1);
	close(fds[0]);

	EXPECT_EQ(status, 1);
	EXPECT_EQ(std::string(err, got > 0 ? std::size_t(got) : 0), row->message);
	expect_bytes_let_through();
	// Windows cannot remove a file that is still open: a writer that returned
	// without closing its stream.
	if (row->limit != FULL_DEVICE) {
		std::error_code removed;
		std::filesystem::remove(path, removed);
		EXPECT_FALSE(removed) << "cannot remove " << path << ": " << removed.message();
	}
}

} // namespace
