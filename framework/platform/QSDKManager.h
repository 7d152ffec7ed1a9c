// The facade the scripts reach the channel SDK through. For now it answers only the channel number,
// which the content addresses are built with; the channel SDK's operations join it later.
// Exported to the scripts. Main thread only.
#pragma once

#include "framework/core/SingleInstance.h"

class QSDKManager : public SingleInstance<QSDKManager> {
 public:
  // The publishing channel of the running package: 0, since no channel SDK is plugged in.
  int channelType() const;
};
