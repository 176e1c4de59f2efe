#include "kit/ModalPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

bool ModalPanel::show(cw::Node* panel, int zOrder, const char* who) {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr || panel == nullptr) {
        cw::log("%s: no running scene to show on", who);
        return false;
    }
    panel->setName(NAME);
    scene->addChild(cw::RefPtr<cw::Node>(panel), zOrder);
    return true;
}

bool ModalPanel::isOpen() {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    return scene != nullptr && scene->getChildByName(NAME) != nullptr;
}
