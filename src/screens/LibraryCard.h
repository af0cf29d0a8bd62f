#pragma once
/// The visible card of a library entry, as its template lays it out: the
/// references the entry needs to show its level's state on it. An entry
/// builds its card when it comes near the library's view and lets it go when
/// it leaves, so a library of many levels holds only the cards in view.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Image;
class Label;
class Object;
class RectTransform;
} // namespace Engine

class LibraryCard : public Engine::Component {
public:
    /// Completion mark. Hidden in the template.
    Engine::Handle<Engine::Object> m_CompletedThumb;
    /// Current-level decoration (the pens and the Play badge). Hidden in the template.
    Engine::Handle<Engine::Object> m_Pens;
    /// The level number.
    Engine::Handle<Engine::Label> m_TextID;
    /// The picture; clear in the template.
    Engine::Handle<Engine::Image> m_Image;
    /// The line drawing (an object with an image). Hidden in the template.
    Engine::Handle<Engine::Object> m_Hint;
    /// The special level's border. Hidden in the template.
    Engine::Handle<Engine::Object> m_BorderVip;
    /// The video-advert icon. Hidden in the template.
    Engine::Handle<Engine::Object> m_IconVideoAds;
    /// The progress badge with its label. Hidden in the template.
    Engine::Handle<Engine::RectTransform> m_ProgressHistory;
    /// The locked look (the lock on its plate), shown in the template.
    Engine::Handle<Engine::Object> m_Lock;
};
