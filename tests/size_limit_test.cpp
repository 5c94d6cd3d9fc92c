// Writing under a file size limit, which tests/size_limit.sh puts on this
// program, and so on the tool that it starts: a write that fails at an exact
// byte on any file system, under Wine as on Linux.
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

int make_pipe(int fds[2])
{
#ifdef _WIN32
	return _pipe(fds, 4096, _O_BINARY);
#else
	return pipe(fds);
#endif
}

class SizeLimit : public TempDirTest {
protected:
	void SetUp() override
	{
		const char *given = std::getenv("NULLFORM_SIZE_LIMIT");
		if (given == nullptr) {
			const char *why = std::getenv("NULLFORM_SIZE_LIMIT_MISSING");
			SKIP_UNLESS_REQUIRED(why != nullptr ? why : "the test was not started by tests/size_limit.sh");
		}
		limit = std::strtoul(given, nullptr, 10);
		TempDirTest::SetUp();
	}

	std::size_t limit = 0;
};

// The tool as a user runs it: the buffered bytes fail in a write or in the
// final flush, and either way the run fails once, loudly, and leaves the start
// of the disk, every byte that the limit let through.
TEST_F(SizeLimit, TheToolFailsWithOneMessage)
{
	const RunResult r = run_tool({ "blank.sav" }, dir);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "Write error." NL);
	expect_start_of_the_disk(dir / "blank.sav", limit);
}

// Unbuffered, the write that meets the limit is the one that fails, a record's
// number or its sector, with the message of that write. What it prints goes
// to a pipe, as it stands: a file for it would be held to the limit too.
TEST_F(SizeLimit, AnUnbufferedWriterStopsAtTheWriteThatMeetsIt)
{
	const std::filesystem::path path = dir / "disk.sav";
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
	const bool in_a_number = limit % RECORD_SIZE < SECTOR_NUMBER_SIZE;
	EXPECT_EQ(
		std::string(err, got > 0 ? std::size_t(got) : 0), in_a_number ? "Sector No Write error.\n" : "Write error.\n");
	expect_start_of_the_disk(path, limit);
	// Windows cannot remove a file that is still open: a writer that returned
	// without closing its stream.
	std::error_code removed;
	std::filesystem::remove(path, removed);
	EXPECT_FALSE(removed) << "cannot remove " << path << ": " << removed.message();
}

} // namespace
