// The network event channel: the scripts raise and handle network events (NetWorkEventEnum) on it and
// reach its one instance as NetWEM.Instance. Nothing in the framework raises or handles them.
// Main thread only, like every EventControler.
#pragma once

#include "framework/core/EventControler.h"
#include "framework/core/SingleInstance.h"
#include "framework/net/NetWorkEventEnum.h"

class NetWorkEventMananger : public GameCommon::EventControler<NetWorkEventEnum>,
                             public SingleInstance<NetWorkEventMananger> {};

// The name under which the scripts reach the channel's single instance; it adds nothing.
class NetWEM : public SingleInstance<NetWorkEventMananger> {};
