// Writes that fail at a chosen byte. tests/CMakeLists.txt runs this program
// once for each of its rows, in a process of its own under the row's file size
// limit, which tests/size_limit.sh puts on it and so on the tool it starts: a
// write that meets the limit fails there, on any file system, under Wine as on
// Linux. The row's limit and message come in the environment.
#include "nullform.h"
#include "run_tool.h"
#include "support.h"

#include <cstdlib>

namespace {

class WriteFails : public TempDirTest {
protected:
	void SetUp() override
	{
		if (const char *why = std::getenv("NULLFORM_SIZE_LIMIT_MISSING"))
			SKIP_UNLESS_REQUIRED(why);
		const char *limit_set = std::getenv("NULLFORM_WRITE_LIMIT");
		const char *message_set = std::getenv("NULLFORM_WRITE_MESSAGE");
		if (limit_set == nullptr || message_set == nullptr)
			SKIP_UNLESS_REQUIRED("no row given: ctest runs each row under its own size limit (tests/size_limit.sh)");
		message = std::string(message_set) + "\n";
		TempDirTest::SetUp();
		full_device = std::string(limit_set) == "unlimited";
		path = full_device ? std::filesystem::path("/dev/full") : dir / "disk.sav";
		if (!full_device)
			limit = std::stoul(limit_set);
	}

	// What got through: the start of the disk, every byte that the limit let
	// through and none after the failure.
	void expect_bytes_let_through() const
	{
		if (!full_device)
			expect_start_of_the_disk(path, limit);
	}

	bool full_device = false;
	std::size_t limit = 0; // bytes that the file may hold
	std::string message;   // what a writer without a buffer prints at the write that meets the limit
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
// own, so the write that fails is known exactly.
TEST_F(WriteFails, AnUnbufferedWriterStopsAtTheWriteThatFails)
{
	std::FILE *stream = std::fopen(path.string().c_str(), "wb");
	// Plain tests, so the static analysis sees the stream closed on every path.
	if (stream == nullptr)
		FAIL() << "cannot create " << path;
	if (std::setvbuf(stream, nullptr, _IONBF, 0) != 0) {
		(void)std::fclose(stream);
		FAIL() << "cannot turn off the stream's buffer";
	}
	int status = -1;
	const std::string err = stderr_of(dir, [&] { status = write_save_stream(stream); });

	EXPECT_EQ(status, 1);
	EXPECT_EQ(err, message);
	expect_bytes_let_through();
	// Windows cannot remove a file that is still open: a writer that returned
	// without closing its stream.
	if (!full_device) {
		std::error_code removed;
		std::filesystem::remove(path, removed);
		EXPECT_FALSE(removed) << "cannot remove " << path << ": " << removed.message();
	}
}

} // namespace
