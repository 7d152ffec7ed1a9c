#include "framework/platform/QSDKManager.h"

int QSDKManager::channelType() const { return 0; }
