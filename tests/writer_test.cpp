#include "nullform.h"
#include "support.h"

#ifdef __GLIBC__
#include <cerrno>
#endif

namespace {

class SaveFile : public TempDirTest, public ::testing::WithParamInterface<std::size_t> {};

// An earlier file of any length is replaced by exactly the new disk.
TEST_P(SaveFile, WritesTheEmptyDiskOverAnEarlierFile)
{
	const std::filesystem::path path = dir / "disk.sav";
	const std::size_t earlier_size = GetParam();
	if (earlier_size > 0)
		write_file(path, Bytes(earlier_size, 0xEE));

	int status = -1;
	const std::string err = stderr_of(dir, [&] { status = write_save_file(path.string().c_str()); });

	EXPECT_EQ(status, 0);
	EXPECT_EQ(err, "");
	EXPECT_EQ(read_file(path), expected_save_file());
}

// 0 stands for no earlier file.
INSTANTIATE_TEST_SUITE_P(EarlierFile, SaveFile, ::testing::Values(0, 1, 7223, 7225, 100000));

#ifdef __GLIBC__

// A stream whose write fails exactly once, on a chosen call, and whose close
// may fail too. A writer that went on after a failure would be seen writing
// again, which a device that stays full can never show; one that returned
// without closing the stream is seen too, which a process's exit would hide.
struct Sink {
	int fail_at; // the write call that fails, counted from 1; 0: none
	bool close_fails;
	int calls;
	bool closed;
	Bytes bytes; // what the successful writes delivered
};

ssize_t sink_write(void *cookie, const char *buf, std::size_t size)
{
	Sink &sink = *static_cast<Sink *>(cookie);
	if (++sink.calls == sink.fail_at) {
		errno = ENOSPC;
		return -1;
	}
	sink.bytes.insert(sink.bytes.end(), buf, buf + size);
	return static_cast<ssize_t>(size);
}

int sink_close(void *cookie)
{
	Sink &sink = *static_cast<Sink *>(cookie);
	sink.closed = true;
	return sink.close_fails ? -1 : 0;
}

struct OnceFailing {
	const char *name;
	std::size_t buffer_size; // each write call passes on one full buffer
	int fail_at;
	bool close_fails;
	const char *message;
	std::size_t bytes_kept;
	int calls; // write calls made in all: none after the failed one
};

void PrintTo(const OnceFailing &c, std::ostream *os)
{
	*os << c.name;
}

class OnceFailingStream : public TempDirTest, public ::testing::WithParamInterface<OnceFailing> {};

TEST_P(OnceFailingStream, NothingIsWrittenAfterTheFailureAndOneMessageIsPrinted)
{
	const OnceFailing &c = GetParam();
	Sink sink = { c.fail_at, c.close_fails, 0, false, {} };
	std::vector<char> buffer(c.buffer_size);
	std::FILE *stream = fopencookie(&sink, "wb", { nullptr, sink_write, nullptr, sink_close });
	ASSERT_NE(stream, nullptr);
	ASSERT_EQ(std::setvbuf(stream, buffer.data(), _IOFBF, buffer.size()), 0);

	int status = -1;
	const std::string err = stderr_of(dir, [&] { status = write_save_stream(stream); });

	EXPECT_EQ(status, 1);
	EXPECT_EQ(err, c.message);
	EXPECT_EQ(sink.calls, c.calls);
	EXPECT_TRUE(sink.closed) << "the stream was left open";
	const Bytes expected = expected_save_file();
	EXPECT_EQ(sink.bytes, Bytes(expected.begin(), expected.begin() + static_cast<long>(c.bytes_kept)));
}

// A buffer of one record is passed on when the next number is written, so the
// number's write fails; a buffer of 512 bytes fills up inside a sector's write.
INSTANTIATE_TEST_SUITE_P(Cases, OnceFailingStream,
	::testing::Values(OnceFailing{ "InANumber", 516, 3, false, "Sector No Write error.\n", 1032, 3 },
		OnceFailing{ "InASector", 512, 2, false, "Write error.\n", 512, 2 },
		OnceFailing{ "InTheLastSector", 512, 14, false, "Write error.\n", 6656, 14 },
		OnceFailing{ "CloseAfterAFailedWrite", 516, 3, true, "Sector No Write error.\n", 1032, 3 },
		OnceFailing{ "InTheFinalFlush", 8192, 1, false, "Write error.\n", 0, 1 },
		OnceFailing{ "CloseAfterAllWrites", 8192, 0, true, "Write error.\n", SAVE_FILE_SIZE, 1 }),
	[](const ::testing::TestParamInfo<OnceFailing> &info) { return std::string(info.param.name); });

#endif

} // namespace
