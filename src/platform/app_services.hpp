// AppServices: what the app around the game provides to the logic: the game file's external pages
// and the opener behind them, the quality list and level, the audio mixer's parameters, and
// environment lighting refreshes. The engine owns one (Engine::app()) for the whole run, so what
// the menu sets lasts through every scene load; the player fills in the opener, headless runs
// leave it empty.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qt {

class Log;

class AppServices {
  public:
    explicit AppServices(Log& log) : log_(log) {}

    /// External addresses the game file names under "pages" ("photo", "social").
    std::map<std::string, std::string> pages;
    /// Open an external address: only http and https, never through a shell. A refused address is
    /// logged and nothing opens. Returns whether it was opened.
    bool openUrl(const std::string& url);
    const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }
    /// How addresses are really opened (the player starts the desktop's opener); headless: none.
    std::function<void(const std::string&)> urlOpener;

    /// Whether the app can close itself. A web page cannot: there Exit asks nothing and goes
    /// back to the main menu.
    bool canQuit = true;

    static inline const std::vector<std::string> kDefaultQualityNames{"Low", "Medium", "High"};
    std::vector<std::string> qualityNames = kDefaultQualityNames;
    int qualityLevel() const { return quality_; }
    /// Handed over unchanged; the player clamps it to its list when it renders.
    void setQualityLevel(int index) { quality_ = index; }

    /// The run's one audio mixer: its exposed float parameters ("volume" is the master volume in
    /// decibels). A scene's AudioMixer is a view of it; the first one loaded that names a
    /// parameter the mixer lacks gives that parameter its start value, so a level without a
    /// mixer plays at the volume the menu set.
    std::map<std::string, float> mixer;

    void refreshEnvironmentLighting() { ++environmentRefreshes_; }
    int environmentRefreshes() const { return environmentRefreshes_; }

  private:
    Log& log_;
    std::string lastOpenedUrl_;
    int quality_ = 2;
    int environmentRefreshes_ = 0;
};

} // namespace qt
