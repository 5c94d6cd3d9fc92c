// Writing onto a real file system that fills up: a tmpfs of one 4 KiB page
// that a test fixture mounts at full-fs in the build folder.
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
		fs = std::filesystem::current_path() / "full-fs";
		if (!std::filesystem::exists(fs.string() + ".mounted")) {
			const std::string reason = "no 4 KiB file system is mounted at " + fs.string() +
				" (mounting one needs root, or ctest run under unshare --map-root-user --mount)";
			// CI has root: there a missing file system is a fault, not a reason to skip.
			if (std::getenv("NULLFORM_REQUIRE_FULL_FS") != nullptr)
				FAIL() << reason;
			GTEST_SKIP() << reason;
		}
		ASSERT_TRUE(std::filesystem::is_empty(fs)) << fs << " holds files of an earlier test";
		if (GetParam().full_before)
			write_file(fs / "filler", Bytes(FULL_FS_SIZE, 0));
	}

	void TearDown() override
	{
		std::error_code ignored;
		for (const auto &entry : std::filesystem::directory_iterator(fs, ignored))
			std::filesystem::remove(entry.path(), ignored);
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
	EXPECT_EQ(r.err, "Write error." NL);
	expect_start_of_the_disk(fs / "disk.sav", FULL_FS_SIZE);
}

// Unbuffered, the first write that finds no room is the one that fails: the
// second sector of the boot sector's page on an empty disk, the very first
// number on a full one.
TEST_P(FullDisk, AnUnbufferedWriterStopsAtTheWriteThatFindsNoRoom)
{
	const std::filesystem::path path = fs / "disk.sav";
	std::FILE *stream = std::fopen(path.string().c_str(), "wb");
	ASSERT_NE(stream, nullptr);
	ASSERT_EQ(std::setvbuf(stream, nullptr, _IONBF, 0), 0);

	::testing::internal::CaptureStderr();
	const int status = write_save_stream(stream);
	const std::string err = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(status, 1);
	EXPECT_EQ(err, GetParam().full_before ? "Sector No Write error.\n" : "Write error.\n");
	expect_start_of_the_disk(path, FULL_FS_SIZE);
}

INSTANTIATE_TEST_SUITE_P(Tmpfs, FullDisk, ::testing::ValuesIn(full_disk_cases), case_name);

} // namespace
