/*
 * Selects Refuse for the disposed state and the class-style module binding.
 */
#include "framework/scripting/PoolSpawBase.h"

PoolSpawBase::PoolSpawBase() : LuaViewBehaviour(OnceDisposed::Refuse) {}
PoolSpawBase::~PoolSpawBase() = default;

void PoolSpawBase::SetLuaModule() { SetLuaClassModule(); }
