// Sector images of the system area of an empty double-sided 720 KB FAT12 disk.
#include "nullform.h"

#include <cstring>

namespace {

// Where the system area's parts start, counted in sectors from 0.
constexpr std::int32_t BOOT_SECTOR = 0;
constexpr std::int32_t FAT1_FIRST_SECTOR = 1; // after the one reserved sector
constexpr std::int32_t FAT2_FIRST_SECTOR = 4; // after the three sectors of the first FAT

struct Field {
	std::size_t offset;
	std::size_t width;
	std::uint32_t value;
};

// The boot sector as it reads in a hex dump; every byte not listed stays 0:
// no jump instruction, no name, no boot code.
constexpr Field boot_sector_fields[] = {
	{ 11, 2, 512 },     // 00 02  bytes per sector
	{ 13, 1, 2 },       // 02     sectors per cluster
	{ 14, 2, 1 },       // 01 00  reserved sectors: the boot sector alone
	{ 16, 1, 2 },       // 02     FAT copies
	{ 17, 2, 112 },     // 70 00  root directory entries
	{ 19, 2, 1440 },    // A0 05  total sectors: 80 cylinders x 2 heads x 9
	{ 21, 1, 0xF9 },    // F9     media descriptor
	{ 22, 2, 3 },       // 03 00  sectors per FAT
	{ 24, 2, 9 },       // 09 00  sectors per track
	{ 26, 2, 2 },       // 02 00  heads
	{ 510, 2, 0xAA55 }, // 55 AA  boot signature
};

// The two reserved FAT12 entries that open each FAT copy. The first byte is
// F8, not the boot sector's F9: readers of these disks expect it so.
constexpr unsigned char fat_head[] = { 0xF8, 0xFF, 0xFF };

void fill_boot_sector(unsigned char (&sector)[SECTOR_SIZE])
{
	for (const Field &f : boot_sector_fields)
		store_le(sector + f.offset, f.value, f.width);
}

} // namespace

void make_sector_image(std::int32_t n, unsigned char (&sector)[SECTOR_SIZE])
{
	std::memset(sector, 0, sizeof sector);
	if (n == BOOT_SECTOR)
		fill_boot_sector(sector);
	else if (n == FAT1_FIRST_SECTOR || n == FAT2_FIRST_SECTOR)
		std::memcpy(sector, fat_head, sizeof fat_head);
}
