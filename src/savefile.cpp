// The save file: one record per sector, a 4-byte little-endian sector number
// followed by the sector's bytes, with no header or trailer.
#include "nullform.h"

namespace {

// Stops at the first failed write, so the file never holds a record after a
// gap. A message that cannot be printed has nowhere else to go, so the result
// of fputs on stderr is not asked.
int write_records(std::FILE *stream)
{
	unsigned char number[SECTOR_NUMBER_SIZE];
	unsigned char sector[SECTOR_SIZE];

	for (std::int32_t n = 0; n < SECTOR_COUNT; n++) {
		store_le(number, static_cast<std::uint32_t>(n), sizeof number);
		if (std::fwrite(number, sizeof number, 1, stream) != 1) {
			(void)std::fputs("Sector No Write error.\n", stderr);
			return 1;
		}
		make_sector_image(n, sector);
		if (std::fwrite(sector, sizeof sector, 1, stream) != 1) {
			(void)std::fputs("Write error.\n", stderr);
			return 1;
		}
	}
	return 0;
}

// The last buffered bytes reach the file only here. Some C runtimes lose the
// error of the flush inside fclose, so flush first and ask every step.
bool close_failed(std::FILE *stream)
{
	bool failed = std::fflush(stream) != 0;
	failed = std::ferror(stream) != 0 || failed;
	failed = std::fclose(stream) != 0 || failed;
	return failed;
}

} // namespace

int write_save_stream(std::FILE *stream)
{
	int status = write_records(stream);
	// A failed write has printed its message already: one per run.
	if (close_failed(stream) && status == 0) {
		(void)std::fputs("Write error.\n", stderr);
		status = 1;
	}
	return status;
}

int write_save_file(const char *path)
{
	std::FILE *stream = std::fopen(path, "wb");
	if (stream == nullptr)
		return 1;
	return write_save_stream(stream);
}
