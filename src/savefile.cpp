// The save file: one record per sector, a 4-byte little-endian sector number
// followed by the sector's bytes, with no header or trailer.
#include "nullform.h"

int write_records(std::FILE *stream)
{
	unsigned char number[SECTOR_NUMBER_SIZE];
	unsigned char sector[SECTOR_SIZE];

	for (std::int32_t n = 0; n < SECTOR_COUNT; n++) {
		store_le(number, static_cast<std::uint32_t>(n), sizeof number);
		if (std::fwrite(number, sizeof number, 1, stream) != 1) {
			std::fputs("Sector No Write error.\n", stderr);
			return 1;
		}
		make_sector_image(n, sector);
		if (std::fwrite(sector, sizeof sector, 1, stream) != 1) {
			std::fputs("Write error.\n", stderr);
			return 1;
		}
	}
	return 0;
}

int write_save_file(const char *path)
{
	std::FILE *stream = std::fopen(path, "wb");
	if (stream == nullptr)
		return 1;

	int status = write_records(stream);
	// The last buffered bytes reach the file only now; if they cannot, the
	// disk is truncated and the run must not end as a success.
	if (std::fclose(stream) != 0 && status == 0) {
		std::fputs("Write error.\n", stderr);
		status = 1;
	}
	return status;
}
