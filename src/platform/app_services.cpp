// The app services: the guarded external-address opener.
#include "platform/app_services.hpp"

#include "platform/log.hpp"

#include <cctype>

namespace qt {

bool AppServices::openUrl(const std::string& url) {
    auto lower = [](std::string s) {
        for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    const std::string head = lower(url.substr(0, 8));
    const bool schemeOk = head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
    const std::size_t schemeLen = head.rfind("https://", 0) == 0 ? 8 : 7;
    bool clean = url.size() > schemeLen;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) clean = false;
    if (!schemeOk || !clean) {
        log_.write("refused to open address \"" + url + "\": only http and https addresses open");
        return false;
    }
    lastOpenedUrl_ = url;
    if (urlOpener) urlOpener(url);
    return true;
}

} // namespace qt
