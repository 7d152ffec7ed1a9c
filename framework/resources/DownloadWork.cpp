/*
 * Turns one URL fetch into a saved file and a callback. New hands the resource system two lambdas
 * that each own the work, and the answer arrives in Success or Error. Both set the state flags
 * before they call back, so a callback that inspects the work finds its outcome already recorded.
 */
#include "framework/resources/DownloadWork.h"

#include <utility>

#include "framework/core/DebugHelper.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourceSystem.h"

namespace GameCommon {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;
using ResLoader::DownloadFileSaver;

DownloadWork::DownloadWork(std::string url, std::string path, DownLoadCallBack success, DownLoadCallBack error)
    : m_url(std::move(url)), m_path(std::move(path)), m_success(std::move(success)), m_error(std::move(error)) {}

std::shared_ptr<DownloadWork> DownloadWork::New(std::string url, std::string path, DownLoadCallBack success,
                                                DownLoadCallBack error) {
  // The constructor is private, out of reach of std::make_shared, hence the plain new.
  std::shared_ptr<DownloadWork> work(
      new DownloadWork(std::move(url), std::move(path), std::move(success), std::move(error)));
  // m_loader is assigned when this call returns, so the handlers work from the saver passed to
  // them and do not read m_loader.
  work->m_loader = ResLoader::ResourceSystem::CreateResource<DownloadFileSaver, ResLoader::WWWLoader>(
      work->m_url,
      [work](std::shared_ptr<DownloadFileSaver> saver, std::any userObject) { work->Success(saver, userObject); },
      [work](std::shared_ptr<DownloadFileSaver> saver, std::any userObject) { work->Error(saver, userObject); },
      work->m_url);
  return work;
}

void DownloadWork::Success(const std::shared_ptr<DownloadFileSaver>& saver, const std::any&) {
  m_isDownloadFinish = true;
  // An empty text means the file was saved. A null saver is given a text of its own, so it takes
  // the error branch.
  const std::string saveError = saver ? saver->SaveFile(m_path) : "nothing was fetched to save to " + m_path;
  if (!saveError.empty()) {
    m_isError = true;
    if (m_error) m_error(m_url);
    DebugHelper::Log(DebugTypeEnum::ResourseLog, saveError);
    return;
  }
  if (m_success) m_success(m_url);
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "下载完成:url = " + m_url + "   path = " + m_path);
}

void DownloadWork::Error(const std::shared_ptr<DownloadFileSaver>& saver, const std::any&) {
  m_isDownloadFinish = true;
  m_isError = true;
  if (m_error) m_error(m_url);
  DebugHelper::Log(DebugTypeEnum::ResourseLog, saver ? saver->GetError() : std::string(" no error "));
}

}  // namespace GameCommon
