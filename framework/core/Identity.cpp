/*
 * Pre-increments a zero-initialised counter, so the first id is 1.
 */
#include "framework/core/Identity.h"

int Identity::g_identity = 0;

int Identity::GetIdentity() { return ++g_identity; }
