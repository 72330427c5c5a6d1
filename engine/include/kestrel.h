/* Public C interface of the kestrel script engine, for host programs. Both editions (libkestrel.so and
   libkestrel-runtime.so) export exactly the functions declared here, under their plain names; each function's
   contract stands beside it in kestrel_exports.h.

   Rules every export shares:
   - Handles (command sets, modules, contexts, integer maps and their value cells) are non-zero 32-bit ids issued
     by the engine; 0 is the null handle of every kind. The engine checks every handle it is given: a stale or
     foreign id fails as the null handle of its kind does. No id is ever issued twice in a process: each kind has
     2^28 - 1 ids, and once they are all issued the export that would issue another fails with code 1 "Out of
     handles".
   - A failing export returns its failure result and sets the last error (KRL_GetLastError, KRL_GetLastErrorMsg) to
     the code given; success leaves the last error as it was, except in the exports that say they clear it. No
     input, however large or deep, ends the host process.
   - Texts passed in are read during the call only; the engine copies what it keeps. Texts returned belong to the
     engine: the host neither frees nor changes them, and copies what it needs beyond the lifetime given; names
     held by a command set, module or context live as long as it does.
   - The engine keeps engine-wide state and creates no threads: call it from one thread at a time. */
#ifndef KESTREL_H
#define KESTREL_H

#include <stdint.h>

typedef uint32_t KRL_CommandSet;
typedef uint32_t KRL_Module;
typedef uint32_t KRL_Context;
typedef uint32_t KRL_I2IMap;
typedef uint32_t KRL_I2ICell; /* one key of one integer map, valid while that entry lives */

/* KRL_GetVersion answers this value. */
#define KRL_VERSION 1099256

/* Compile flags. */
#define KRL_CF_DEBUG_INFO 1
#define KRL_CF_VARIABLES_INFO 2

/* Repository kinds of KRL_SetRepository and KRL_GetRepository. */
#define KRL_REPOSITORY_SCRIPT 1
#define KRL_REPOSITORY_MODULE 2
#define KRL_REPOSITORY_COMMAND_SET 4

#if defined(__GNUC__)
#define KRL_API __attribute__((visibility("default")))
#else
#define KRL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define KRL_EXPORT(result, name, params) KRL_API result name params;
#include "kestrel_exports.h"
#undef KRL_EXPORT

#ifdef __cplusplus
}
#endif

#endif /* KESTREL_H */
