// Frame animations from frames named "<name>_<i>.png": cached ones from the sprite-frame
// cache, and uncached ones from single image files.
#pragma once

#include <string>

#include "engine/render/Animation.h"

class ZnAnimationManager {
public:
    static ZnAnimationManager* getInstance();
    static void releaseInstance();

    // The animation cached under `name`, else one built from the frames name_0.png to
    // name_<count-1>.png, played once, and cached. A cached animation is returned as it
    // is, whatever `count` and `delay` say. Frame names are joined, never formatted, so any
    // name is safe. Missing frames are skipped and logged.
    cw::RefPtr<cw::Animation> getAnimationByName(const std::string& name, int count, float delay);
    // A new animation from the image files name_0.png ... each time; not cached, and the
    // sprite keeps the last frame when it ends.
    cw::RefPtr<cw::Animation> getAnimationByNameFromPic(const std::string& name, int count,
                                                        float delay);
    // getAnimationByName for the part of `firstFrameName` before its last "_"
    // ("walk_0.png" gives "walk"). Empty when there is no "_".
    cw::RefPtr<cw::Animation> getAnimationByFirstFrameName(const std::string& firstFrameName,
                                                           int count, float delay);

    ZnAnimationManager() = default;
    ZnAnimationManager(const ZnAnimationManager&) = delete;
    ZnAnimationManager& operator=(const ZnAnimationManager&) = delete;
};
