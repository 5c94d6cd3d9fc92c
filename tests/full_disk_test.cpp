// Writing onto a real file system that fills up: a tmpfs of one 4 KiB page
// that tests/private_fs.sh mounts at full-fs beside the test program, in a
// mount namespace of this test's own, so that no other process sees it and
// it goes away with the test, however the test ends.
#include "nullform.h"
#include "run_tool.h"
#include "support.h"

#include <cstdlib>

namespace {

constexpr std::uintmax_t FULL_FS_SIZE = 4096;

struct FullDiskCase {
	const char *name;
	bool full_before; // every byte taken before the tool starts
};

void PrintTo(const FullDiskCase &c, std::ostream *os)
{
	*os << c.name;
}

std::string case_name(const ::testing::TestParamInfo<FullDiskCase> &info)
{
	return info.param.name;
}

const FullDiskCase full_disk_cases[] = { { "EmptyDisk", false }, { "DiskAlreadyFull", true } };

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {
protected:
	void SetUp() override
	{
		fs = program_dir() / "full-fs";
		if (std::getenv("NULLFORM_FULL_FS") == nullptr) {
			const char *why = std::getenv("NULLFORM_FULL_FS_MISSING");
			const std::string reason = "no 4 KiB file system is mounted at " + fs.string() + ": " +
				(why != nullptr ? why : "the test was not started by tests/private_fs.sh");
			SKIP_UNLESS_REQUIRED(reason);
		}
		ASSERT_TRUE(std::filesystem::is_empty(fs)) << fs << " is not the test's own new file system";
		if (GetParam().full_before)
			write_file(fs / "filler", Bytes(FULL_FS_SIZE, 0));
	}

	// What a failed run leaves: every byte that found room, and no more.
	static std::size_t bytes_left()
	{
		return GetParam().full_before ? 0 : FULL_FS_SIZE;
	}

	std::filesystem::path fs;
};

// The tool as a user runs it: the buffered bytes fail in a write or in the
// final flush, and either way the run fails once, loudly.
TEST_P(FullDisk, TheToolFailsWithOneMessage)
{
	const RunResult r = run_tool({ "disk.sav" }, fs);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "Write error.\n");
	expect_start_of_the_disk(fs / "disk.sav", bytes_left());
}

// Unbuffered, the first write that finds no room is the one that fails: the
// second sector of the boot sector's page on an empty disk, the very first
// number on a full one.
TEST_P(FullDisk, AnUnbufferedWriterStopsAtTheWriteThatFindsNoRoom)
{
	const std::filesystem::path path = fs / "disk.sav";
	std::FILE *stream = std::fopen(path.string().c_str(), "wb");
	// Plain tests, so the static analysis sees the stream closed on every path.
	if (stream == nullptr)
		FAIL() << "cannot create " << path;
	if (std::setvbuf(stream, nullptr, _IONBF, 0) != 0) {
		(void)std::fclose(stream);
		FAIL() << "cannot turn off the stream's buffer";
	}

	::testing::internal::CaptureStderr();
	const int status = write_save_stream(stream);
	const std::string err = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(status, 1);
	EXPECT_EQ(err, GetParam().full_before ? "Sector No Write error.\n" : "Write error.\n");
	expect_start_of_the_disk(path, bytes_left());
}

INSTANTIATE_TEST_SUITE_P(Tmpfs, FullDisk, ::testing::ValuesIn(full_disk_cases), case_name);

} // namespace
