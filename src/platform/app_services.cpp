// The app services: the guarded external-address opener.
#include "platform/app_services.hpp"

#include "platform/log.hpp"
#include "platform/web_address.hpp"

namespace qt {

bool AppServices::openUrl(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        log_.write("refused to open address \"" + url + "\": only http and https addresses open");
        return false;
    }
    lastOpenedUrl_ = url;
    if (urlOpener) urlOpener(url);
    return true;
}

} // namespace qt
