/* The public header is plain C for hosts written in C: this file only has to compile as C and link against the
   engine's declarations. */
#include "kestrel.h"

int kestrelHeaderVersionFromC(void);

int kestrelHeaderVersionFromC(void) { return KRL_GetVersion(); }
