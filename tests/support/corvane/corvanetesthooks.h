#ifndef VX_STANDIN_CORVANETESTHOOKS_H
#define VX_STANDIN_CORVANETESTHOOKS_H

/*
 * Test-only exports of the stand-in corvane.so, beside the 130 engine exports; only
 * test builds compile them in.
 * Look them up with dlsym; the *_fn types below match them. Export names are the
 * names of the engine exports ("GetMapName"); an unknown name gives -1 / null.
 *
 * corvane_test_CallCount(name)      calls of that export since the last reset
 * corvane_test_LastArgs(name)       arguments of its last call, "1, 1"; texts raw,
 *                                   a null text "(null)", a buffer or pointer "<ptr>"
 * corvane_test_CallLog()            every call since the reset, one "Name(args)" a line
 * corvane_test_Reset()              clears counts, log, results, failures, fills,
 *                                   test maps and pending errors
 * corvane_test_SetResult(name, v)   the export still does its work but answers v
 *                                   (parsed as its result type); null v clears
 * corvane_test_SetFailure(name, on) the export does nothing and answers 0 / null
 *                                   (GetPrimaryModIndex: -1)
 * corvane_test_SetDelay(name, us)  the export takes that many microseconds more, as a
 *                                   slow library would; 0 ends it
 * corvane_test_PushError(text)      queues an error for GetNextError
 * corvane_test_SetNameFill(byte)    FindFilesVFS / FindFilesArchive fill the whole name
 *                                   buffer, GetMapInfoEx its two text buffers, with that
 *                                   byte and no terminator; 0 ends it
 * corvane_test_SetInfoMap(map, info, w, h, "v,v,...")
 *                                   replaces the "height" or "metal" map of a map;
 *                                   GetInfoMapSize reports any w and h as given, and
 *                                   GetInfoMap fails for sizes of 0, below 0 or huge
 * corvane_test_SetMinimapPixels(map, "p,p,...")
 *                                   replaces the first minimap pixels (5-6-5 values)
 * corvane_test_SetMapPosCount(map, n)
 *                                   GetMapInfoEx reports n start positions, below 0 or
 *                                   above 16 included (at most 16 are written, the
 *                                   map's own positions repeated); reset restores
 * corvane_test_SetFindResults("a\nb")
 *                                   InitFindVFS finds exactly these names, one a line,
 *                                   in this order, whatever the pattern; null ends it
 * corvane_test_ContentFolder()      the content folder in use
 */

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*corvane_test_CallCount_fn)(const char* name);
typedef const char* (*corvane_test_LastArgs_fn)(const char* name);
typedef const char* (*corvane_test_CallLog_fn)(void);
typedef void (*corvane_test_Reset_fn)(void);
typedef int (*corvane_test_SetResult_fn)(const char* name, const char* value);
typedef int (*corvane_test_SetFailure_fn)(const char* name, int fail);
typedef int (*corvane_test_SetDelay_fn)(const char* name, int microseconds);
typedef void (*corvane_test_PushError_fn)(const char* text);
typedef void (*corvane_test_SetNameFill_fn)(int byte);
typedef int (*corvane_test_SetInfoMap_fn)(const char* map, const char* info, int width, int height,
                                          const char* values);
typedef int (*corvane_test_SetMinimapPixels_fn)(const char* map, const char* values);
typedef int (*corvane_test_SetMapPosCount_fn)(const char* map, int count);
typedef void (*corvane_test_SetFindResults_fn)(const char* names);
typedef const char* (*corvane_test_ContentFolder_fn)(void);

#ifdef __cplusplus
}
#endif

#endif
