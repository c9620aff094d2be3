#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace notivar::store {

static_assert(std::endian::native == std::endian::little,
              "record images are little-endian; this build would need byte swapping");

// Record images, byte for byte. STRING(n) fields are char[n] padded with
// spaces (use FieldText.h to read and write them); memos live beside the
// image in the RecordBuffer. Dates are day numbers from 28 December 1800.
#pragma pack(push, 1)

struct TivetRecord {
    uint32_t recordNumber; // TIVT:RECORDNUMBER, auto-numbered
    int32_t category;      // TIVT:CATEGORY = CTGR:CATEGORY
    char catName[100];     // TIVT:CATNAME, copy of CTGR:DESCRIPTION
    int32_t os;            // TIVT:OS = OPS:OS
    char osName[40];       // TIVT:OSNAME, copy of OPS:NAME
    int32_t dateOfRecord;  // TIVT:DATEOFRECORD
    char title[75];        // TIVT:TITLE
};

struct UpDateRecord {
    uint32_t recordNumber; // UPDT:RECORDNUMBER, auto-numbered
    uint8_t addedToTivet;  // UPDT:ADDEDTOTIVET, always written 0
    int32_t category;
    char catName[100];
    int32_t os;
    char osName[40];
    int32_t dateOfRecord;
    char title[75];
};

struct CategoryRecord {
    int32_t category;      // CTGR:CATEGORY, auto-numbered
    char description[100]; // CTGR:DESCRIPTION
};

struct OpSysRecord {
    int32_t os;    // OPS:OS, auto-numbered
    char name[40]; // OPS:NAME
};

#pragma pack(pop)

static_assert(sizeof(TivetRecord) == 231);
static_assert(offsetof(TivetRecord, recordNumber) == 0);
static_assert(offsetof(TivetRecord, category) == 4);
static_assert(offsetof(TivetRecord, catName) == 8);
static_assert(offsetof(TivetRecord, os) == 108);
static_assert(offsetof(TivetRecord, osName) == 112);
static_assert(offsetof(TivetRecord, dateOfRecord) == 152);
static_assert(offsetof(TivetRecord, title) == 156);

static_assert(sizeof(UpDateRecord) == 232);
static_assert(offsetof(UpDateRecord, recordNumber) == 0);
static_assert(offsetof(UpDateRecord, addedToTivet) == 4);
static_assert(offsetof(UpDateRecord, category) == 5);
static_assert(offsetof(UpDateRecord, catName) == 9);
static_assert(offsetof(UpDateRecord, os) == 109);
static_assert(offsetof(UpDateRecord, osName) == 113);
static_assert(offsetof(UpDateRecord, dateOfRecord) == 153);
static_assert(offsetof(UpDateRecord, title) == 157);

static_assert(sizeof(CategoryRecord) == 104);
static_assert(offsetof(CategoryRecord, category) == 0);
static_assert(offsetof(CategoryRecord, description) == 4);

static_assert(sizeof(OpSysRecord) == 44);
static_assert(offsetof(OpSysRecord, os) == 0);
static_assert(offsetof(OpSysRecord, name) == 4);

// Capacity of TIVT:DESCRIPTION and UPDT:DESCRIPTION in bytes of UTF-8.
inline constexpr int kMemoCapacity = 32767;
// The largest image; every RecordBuffer has room for it.
inline constexpr int kMaxImageSize = 232;

} // namespace notivar::store
