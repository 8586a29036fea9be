/*
 * Describes the engine library's C interface once, as lists of entries from which the preprocessor
 * generates the rest: a function-pointer type per export, a list of name strings and, when
 * CORVANE_EXPORTS is defined, the declarations. Because types and names come from the same list,
 * an export's index in CORVANE_EXPORT_NAMES is its place in binding order. The extern "C" block
 * gives the generated types and declarations C linkage for C++ users as well. CORVANE_EXPORTS has
 * to be defined before the first inclusion in a source file, since the include guard leaves a
 * second inclusion empty.
 */
#ifndef VX_CONTENT_CORVANEAPI_H
#define VX_CONTENT_CORVANEAPI_H

/*
 * The exports of the engine's content library (corvane.so), shared by the binding
 * and by any library that offers them.
 *
 * CORVANE_EXPORT_LIST is the one list of exports in binding order. Each entry is
 * X(result type, export name, (parameter list)). Exports are plain C functions
 * under their undecorated names.
 *
 * For every export the header gives the function-pointer type corvane_<name>_fn.
 * A library that provides the exports defines CORVANE_EXPORTS before including
 * this header; it then also gets the C declarations, so its definitions must match
 * them, with default visibility.
 *
 * Text results are narrow, zero-terminated UTF-8 owned by the library. Integers
 * are 32-bit, floats single precision.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Map information for version 1 of GetMapInfoEx. The caller supplies description
 * and author as buffers of CORVANE_MAPINFO_TEXT_SIZE bytes; the library writes
 * zero-terminated UTF-8 into them. Natural layout of the platform. */
#define CORVANE_MAPINFO_TEXT_SIZE 256
/* Part of the binary layout: it sizes the array inside CorvaneRawMapInfo, so another value would
   move author and break agreement with a library built with 16. MapInfo in icorvane.h has room for
   16 positions as well. */
#define CORVANE_MAPINFO_MAX_POSITIONS 16

/* Two 32-bit integers, 8 bytes in all, so the 16 positions take 128 bytes inside
   CorvaneRawMapInfo. */
typedef struct CorvaneStartPos {
    int x;
    int y;
} CorvaneStartPos;

/* Passed by pointer to GetMapInfoEx, so the order and types of the fields must be the same on both
   sides. With 8-byte pointers description ends at byte 8, the nine 4-byte fields at 44 and
   positions at 172; 4 bytes of padding then put author at 176, and the size is 184. With 4-byte
   pointers there is no padding: author is at 168 and the size is 172. */
typedef struct CorvaneRawMapInfo {
    /* Must point to the caller's buffer before the call. The 256 bytes hold at most 255 bytes of
       text and the terminator, which is fewer than 255 characters once the UTF-8 has multi-byte
       ones. */
    char* description;
    int tidalStrength;
    int gravity;
    float maxMetal;
    int extractorRadius;
    int minWind;
    int maxWind;
    int width;
    int height;
    /* How many entries at the front of positions are in use. A loop over them must also stay below
       CORVANE_MAPINFO_MAX_POSITIONS, as index 16 is already past the array. */
    int posCount;
    CorvaneStartPos positions[CORVANE_MAPINFO_MAX_POSITIONS];
    /* Needs a buffer of its own; sharing the one of description would let one text overwrite the
       other. */
    char* author;
} CorvaneRawMapInfo;

/* Option type codes of GetOptionType. */
enum CorvaneOptionType {
    /* These numbers cross the library boundary as the plain int that GetOptionType returns, so
       they must not be renumbered, and the type itself does not keep out values other than 1 to 5. */
    CORVANE_OPTION_BOOL = 1,
    CORVANE_OPTION_LIST = 2,
    CORVANE_OPTION_NUMBER = 3,
    CORVANE_OPTION_STRING = 4,
    CORVANE_OPTION_SECTION = 5
};

/* The exports in binding order (130 entries), in four runs so that a binder can keep
 * the two settings-file exports elsewhere in its own layout. */
#define CORVANE_EXPORT_LIST(X) \
    CORVANE_EXPORTS_UP_TO_OPTIONS(X) \
    CORVANE_EXPORTS_CONFIG_FILE(X) \
    CORVANE_EXPORTS_ARCHIVE_FILES(X) \
    CORVANE_EXPORTS_FROM_CONFIG_VALUES(X)

/* Places 0 to 71 in binding order. The parentheses around each parameter list keep its commas from
   splitting it, so X gets three arguments even for GetMapInfoEx with its three parameters. An
   empty list is written (void), because in C a bare () would declare no prototype. The run is one
   logical line: a // comment on any of its lines would swallow all entries after it. */
#define CORVANE_EXPORTS_UP_TO_OPTIONS(X) \
    X(int, Init, (int isServer, int id)) \
    X(void, UnInit, (void)) \
    X(const char*, GetNextError, (void)) \
    X(const char*, GetWritableDataDirectory, (void)) \
    X(int, GetMapCount, (void)) \
    X(unsigned int, GetMapChecksum, (int index)) \
    X(const char*, GetMapName, (int index)) \
    X(int, GetMapInfoEx, (const char* name, CorvaneRawMapInfo* outInfo, int version)) \
    X(unsigned short*, GetMinimap, (const char* mapName, int mipLevel)) \
    X(int, GetInfoMapSize, (const char* mapName, const char* infoName, int* width, int* height)) \
    X(int, GetInfoMap, (const char* mapName, const char* infoName, void* data, int typeHint)) \
    X(unsigned int, GetPrimaryModChecksum, (int index)) \
    X(int, GetPrimaryModIndex, (const char* name)) \
    X(const char*, GetPrimaryModName, (int index)) \
    X(int, GetPrimaryModCount, (void)) \
    X(const char*, GetPrimaryModArchive, (int index)) \
    X(int, GetSideCount, (void)) \
    X(const char*, GetSideName, (int side)) \
    X(void, AddAllArchives, (const char* rootArchive)) \
    X(int, GetUnitCount, (void)) \
    X(const char*, GetUnitName, (int unit)) \
    X(const char*, GetFullUnitName, (int unit)) \
    X(int, ProcessUnitsNoChecksum, (void)) \
    X(int, InitFindVFS, (const char* pattern)) \
    X(int, FindFilesVFS, (int handle, char* nameBuf, int size)) \
    X(int, OpenFileVFS, (const char* name)) \
    X(int, FileSizeVFS, (int handle)) \
    X(int, ReadFileVFS, (int handle, void* buf, int length)) \
    X(void, CloseFileVFS, (int handle)) \
    X(const char*, GetTarnelVersion, (void)) \
    X(int, ProcessUnits, (void)) \
    X(void, AddArchive, (const char* name)) \
    X(unsigned int, GetArchiveChecksum, (const char* name)) \
    X(const char*, GetArchivePath, (const char* name)) \
    X(int, GetMapArchiveCount, (const char* mapName)) \
    X(const char*, GetMapArchiveName, (int index)) \
    X(unsigned int, GetMapChecksumFromName, (const char* mapName)) \
    X(const char*, GetPrimaryModShortName, (int index)) \
    X(const char*, GetPrimaryModVersion, (int index)) \
    X(const char*, GetPrimaryModMutator, (int index)) \
    X(const char*, GetPrimaryModGame, (int index)) \
    X(const char*, GetPrimaryModShortGame, (int index)) \
    X(const char*, GetPrimaryModDescription, (int index)) \
    X(int, GetPrimaryModArchiveCount, (int index)) \
    X(const char*, GetPrimaryModArchiveList, (int archive)) \
    X(unsigned int, GetPrimaryModChecksumFromName, (const char* name)) \
    X(int, GetModValidMapCount, (void)) \
    X(const char*, GetModValidMap, (int index)) \
    X(int, GetLuaAICount, (void)) \
    X(const char*, GetLuaAIName, (int aiIndex)) \
    X(const char*, GetLuaAIDesc, (int aiIndex)) \
    X(int, GetMapOptionCount, (const char* mapName)) \
    X(int, GetModOptionCount, (void)) \
    X(int, GetSkirmishAIOptionCount, (int aiIndex)) \
    X(const char*, GetOptionKey, (int optIndex)) \
    X(const char*, GetOptionName, (int optIndex)) \
    X(const char*, GetOptionDesc, (int optIndex)) \
    X(int, GetOptionType, (int optIndex)) \
    X(const char*, GetOptionSection, (int optIndex)) \
    X(const char*, GetOptionStyle, (int optIndex)) \
    X(int, GetOptionBoolDef, (int optIndex)) \
    X(float, GetOptionNumberDef, (int optIndex)) \
    X(float, GetOptionNumberMin, (int optIndex)) \
    X(float, GetOptionNumberMax, (int optIndex)) \
    X(float, GetOptionNumberStep, (int optIndex)) \
    X(const char*, GetOptionStringDef, (int optIndex)) \
    X(int, GetOptionStringMaxLen, (int optIndex)) \
    X(int, GetOptionListCount, (int optIndex)) \
    X(const char*, GetOptionListDef, (int optIndex)) \
    X(const char*, GetOptionListItemKey, (int optIndex, int itemIndex)) \
    X(const char*, GetOptionListItemName, (int optIndex, int itemIndex)) \
    X(const char*, GetOptionListItemDesc, (int optIndex, int itemIndex))

/* Places 72 and 73. A binder that leaves this run out of its own table must still count two places
   for it when it goes by CORVANE_EXPORT_NAMES: OpenArchive is at 74 there, not at 72. */
#define CORVANE_EXPORTS_CONFIG_FILE(X) \
    X(void, SetTarnelConfigFile, (const char* path)) \
    X(const char*, GetTarnelConfigFile, (void))

/* Places 74 to 80. FindFilesArchive takes its size through a pointer while FindFilesVFS takes it
   by value, so code written for one search does not fit the other. */
#define CORVANE_EXPORTS_ARCHIVE_FILES(X) \
    X(int, OpenArchive, (const char* name)) \
    X(void, CloseArchive, (int archive)) \
    X(int, FindFilesArchive, (int archive, int cur, char* nameBuf, int* size)) \
    X(int, OpenArchiveFile, (int archive, const char* name)) \
    X(int, ReadArchiveFile, (int archive, int handle, void* buffer, int numBytes)) \
    X(void, CloseArchiveFile, (int archive, int handle)) \
    X(int, SizeArchiveFile, (int archive, int handle))

/* Places 81 to 129. Exports such as lpExecute, lpPopTable and lpEndTable take no handle, so what
   they work on is state inside the library, shared by all its callers; the order of the lp calls
   matters, and two sequences must not be interleaved. */
#define CORVANE_EXPORTS_FROM_CONFIG_VALUES(X) \
    X(void, SetTarnelConfigFloat, (const char* name, float value)) \
    X(float, GetTarnelConfigFloat, (const char* name, float defValue)) \
    X(int, GetTarnelConfigInt, (const char* name, int defValue)) \
    X(const char*, GetTarnelConfigString, (const char* name, const char* defValue)) \
    X(void, SetTarnelConfigString, (const char* name, const char* value)) \
    X(void, SetTarnelConfigInt, (const char* name, int value)) \
    X(int, GetSkirmishAICount, (void)) \
    X(int, GetSkirmishAIInfoCount, (int aiIndex)) \
    X(const char*, GetInfoKey, (int infoIndex)) \
    X(const char*, GetInfoValue, (int infoIndex)) \
    X(const char*, GetInfoDescription, (int infoIndex)) \
    X(void, lpClose, (void)) \
    X(int, lpOpenFile, (const char* fileName, const char* fileModes, const char* accessModes)) \
    X(int, lpOpenSource, (const char* source, const char* accessModes)) \
    X(int, lpExecute, (void)) \
    X(const char*, lpErrorLog, (void)) \
    X(void, lpAddTableInt, (int key, int override)) \
    X(void, lpAddTableStr, (const char* key, int override)) \
    X(void, lpEndTable, (void)) \
    X(void, lpAddIntKeyIntVal, (int key, int value)) \
    X(void, lpAddStrKeyIntVal, (const char* key, int value)) \
    X(void, lpAddIntKeyBoolVal, (int key, int value)) \
    X(void, lpAddStrKeyBoolVal, (const char* key, int value)) \
    X(void, lpAddIntKeyFloatVal, (int key, float value)) \
    X(void, lpAddStrKeyFloatVal, (const char* key, float value)) \
    X(void, lpAddIntKeyStrVal, (int key, const char* value)) \
    X(void, lpAddStrKeyStrVal, (const char* key, const char* value)) \
    X(int, lpRootTable, (void)) \
    X(int, lpRootTableExpr, (const char* expr)) \
    X(int, lpSubTableInt, (int key)) \
    X(int, lpSubTableStr, (const char* key)) \
    X(int, lpSubTableExpr, (const char* expr)) \
    X(void, lpPopTable, (void)) \
    X(int, lpGetKeyExistsInt, (int key)) \
    X(int, lpGetKeyExistsStr, (const char* key)) \
    X(int, lpGetIntKeyType, (int key)) \
    X(int, lpGetStrKeyType, (const char* key)) \
    X(int, lpGetIntKeyListCount, (void)) \
    X(int, lpGetIntKeyListEntry, (int index)) \
    X(int, lpGetStrKeyListCount, (void)) \
    X(const char*, lpGetStrKeyListEntry, (int index)) \
    X(int, lpGetIntKeyIntVal, (int key, int defValue)) \
    X(int, lpGetStrKeyIntVal, (const char* key, int defValue)) \
    X(int, lpGetIntKeyBoolVal, (int key, int defValue)) \
    X(int, lpGetStrKeyBoolVal, (const char* key, int defValue)) \
    X(float, lpGetIntKeyFloatVal, (int key, float defValue)) \
    X(float, lpGetStrKeyFloatVal, (const char* key, float defValue)) \
    X(const char*, lpGetIntKeyStrVal, (int key, const char* defValue)) \
    X(const char*, lpGetStrKeyStrVal, (const char* key, const char* defValue))

/* Written by hand, not derived from the list: 72 + 2 + 7 + 49 = 130. Adding or removing an export
   means changing this number too, and an insertion moves the place of every later export. */
#define CORVANE_EXPORT_COUNT 130

/* Function-pointer types: corvane_Init_fn, corvane_GetMapName_fn, ... */
#define CORVANE_DECLARE_FN_TYPE(ret, name, params) typedef ret(*corvane_##name##_fn) params;
/* One typedef per entry: X(const char*, GetMapName, (int index)) becomes typedef const
   char*(*corvane_GetMapName_fn) (int index); so a changed entry changes the pointer type and the
   declaration together. */
CORVANE_EXPORT_LIST(CORVANE_DECLARE_FN_TYPE)
#undef CORVANE_DECLARE_FN_TYPE

/* The export names in binding order, as a brace list body: { CORVANE_EXPORT_NAMES } */
#define CORVANE_EXPORT_NAME_ITEM(ret, name, params) #name,
#define CORVANE_EXPORT_NAMES CORVANE_EXPORT_LIST(CORVANE_EXPORT_NAME_ITEM)

#ifdef CORVANE_EXPORTS
#define CORVANE_API __attribute__((visibility("default")))
#define CORVANE_DECLARE_EXPORT(ret, name, params) CORVANE_API ret name params;
CORVANE_EXPORT_LIST(CORVANE_DECLARE_EXPORT)
#undef CORVANE_DECLARE_EXPORT
#endif

#ifdef __cplusplus
}
#endif

#endif
