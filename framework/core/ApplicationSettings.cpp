/*
 * Keeps process-wide settings in static fields and makes the archive extractor on demand. The
 * setters just store their value, except the debug mode's, which also calls a hook. A factory must
 * be installed before the extractor is first asked for, unless `compression` has been filled
 * directly.
 */
#include "framework/core/ApplicationSettings.h"

#include <stdexcept>
#include <utility>

#include "framework/core/ICompression.h"

bool ApplicationSettings::GetDebugMode() { return debugMode; }

void ApplicationSettings::SetDebugMode(bool value) {
  debugMode = false;
  // The hook runs on each call, even though the stored value stays the same; an empty hook is
  // skipped.
  if (LoaderTypeSwitch) LoaderTypeSwitch(debugMode);
}

bool ApplicationSettings::GetCheckUpdate() { return s_checkUpdate; }
void ApplicationSettings::SetCheckUpdate(bool value) { s_checkUpdate = value; }
int ApplicationSettings::GetChannelType() { return s_channelType; }
void ApplicationSettings::SetChannelType(int value) { s_channelType = value; }
int ApplicationSettings::GetAssetChannelType() { return s_assetChannelType; }
void ApplicationSettings::SetAssetChannelType(int value) { s_assetChannelType = value; }
int ApplicationSettings::GetVersion() { return s_version; }
void ApplicationSettings::SetVersion(int value) { s_version = value; }
bool ApplicationSettings::GetConnectOuterNet() { return s_connectOuterNet; }
void ApplicationSettings::SetConnectOuterNet(bool value) { s_connectOuterNet = value; }

std::shared_ptr<ICompression> ApplicationSettings::GlobalCompresser() {
  if (compression) return compression;
  if (!s_compresserFactory)
    throw std::logic_error("ApplicationSettings.GlobalCompresser: no archive extractor is installed");
  // A null result is not remembered: the next call asks the factory again.
  compression = s_compresserFactory();
  return compression;
}

void ApplicationSettings::SetCompresserFactory(std::function<std::shared_ptr<ICompression>()> factory) {
  s_compresserFactory = std::move(factory);
}
