/*
 * Drops the behaviour's share of its loader when the object is destroyed.
 */
#include "framework/resources/LoaderBehaviour.h"

void LoaderBehaviour::OnDestroy() { loader.reset(); }
