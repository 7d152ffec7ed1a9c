// One file download through the path-table stack: the URL's shared fetch, saved to a file of the
// persistent data folder when it succeeds. The outcome of a URL stays with its creater, so a second
// download of the URL gets the first one's fetch. Shared: the creater holds the work until it answers.
// Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace GameCommon {

namespace ResLoader {
class DownloadFileSaver;
}

class DownloadWork : public std::enable_shared_from_this<DownloadWork> {
 public:
  using DownLoadCallBack = std::function<void(std::string url)>;

  // Starts the fetch of `url`; `path` is where the file goes. std::invalid_argument when the URL is
  // loaded already by another kind of creater.
  static std::shared_ptr<DownloadWork> New(std::string url, std::string path, DownLoadCallBack success,
                                           DownLoadCallBack error);

  // Success only once the file is in place: a failed save is an error, told with the URL and logged
  // with why the save failed.
  void Success(const std::shared_ptr<ResLoader::DownloadFileSaver>& saver, const std::any& userObject);
  void Error(const std::shared_ptr<ResLoader::DownloadFileSaver>& saver, const std::any& userObject);

  const std::shared_ptr<ResLoader::DownloadFileSaver>& GetLoader() const { return m_loader; }

  std::string m_url;
  std::string m_path;
  bool m_isDownloadFinish = false;
  bool m_isError = false;
  DownLoadCallBack m_success;
  DownLoadCallBack m_error;

 private:
  DownloadWork(std::string url, std::string path, DownLoadCallBack success, DownLoadCallBack error);

  std::shared_ptr<ResLoader::DownloadFileSaver> m_loader;
};

}  // namespace GameCommon
