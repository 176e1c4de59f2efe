// The browser's answer to the game's platform bridge: no ads (a reward is granted at the
// next frame), sharing through the Web Share API or the clipboard, copying through the async
// clipboard, no print, and no exit view (a page is left with the browser's back).
//
// Main thread only. The host must outlive its installation.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

class WebHost {
public:
    // A page counts as a tablet when wider than this share of its height.
    static constexpr float TABLET_ASPECT = 0.6f;

    WebHost() = default;
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void install();
    void uninstall();

    [[nodiscard]] static bool isPad();

private:
    struct Method {
        const char* name;
        const char* signature;
        bool (*answer)(WebHost& host, const cw::JavaArgs& args);
    };
    static const std::vector<Method>& methods();

    void grantReward();
    static void share(const std::string& text);
    static void copy(const std::string& text);

    bool installed_ = false;
};
