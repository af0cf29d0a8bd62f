#include "svgcore/XmlDocument.h"

namespace SvgCore
{
XmlElement::~XmlElement()
{
    // Each element taken from the list hands its children to the list before
    // it goes, so no destructor ever meets a child that still has children.
    std::vector<XmlElement> pending = std::move(m_Children);
    while (!pending.empty()) {
        XmlElement last = std::move(pending.back());
        pending.pop_back();
        for (XmlElement& child : last.m_Children) {
            pending.push_back(std::move(child));
        }
        last.m_Children.clear();
    }
}

XmlElement& XmlElement::operator=(XmlElement&& other) noexcept
{
    if (this != &other) {
        XmlElement old(std::move(*this));
        XmlTag::operator=(std::move(other));
        m_Children = std::move(other.m_Children);
        other.m_Children.clear();
    }
    return *this;
}

XmlElement ParseXml(std::string_view text, int maxDepth)
{
    XmlScanner scanner(text);
    XmlElement root;
    bool haveRoot = false;
    // The open elements from the root down; each is a child of the one before,
    // so adding to the last one's children never moves an open element.
    std::vector<XmlElement*> open;
    for (;;) {
        switch (scanner.Next()) {
        case XmlToken::Text:
            if (open.empty()) {
                scanner.Fail("text outside the root element");
            }
            scanner.Skip();
            break;
        case XmlToken::CData:
            if (open.empty()) {
                scanner.Fail("CDATA outside the root element");
            }
            scanner.Skip();
            break;
        case XmlToken::Declaration:
            if (haveRoot || !open.empty()) {
                scanner.Fail("declaration inside the document");
            }
            scanner.Skip();
            break;
        case XmlToken::EndTag: {
            if (open.empty()) {
                scanner.Fail("end tag without a start tag");
            }
            const std::string name = scanner.ReadEndTag();
            if (name != open.back()->m_Name) {
                scanner.Fail("end tag </" + name + "> does not close <" + open.back()->m_Name + ">");
            }
            open.pop_back();
            break;
        }
        case XmlToken::StartTag: {
            if (open.empty() && haveRoot) {
                scanner.Fail("a second root element");
            }
            XmlElement* element = open.empty() ? &root : &open.back()->m_Children.emplace_back();
            haveRoot = true;
            const bool selfClosed = scanner.ReadStartTag(*element);
            // The element itself sits at depth open.size() + 1.
            if (static_cast<int>(open.size()) >= maxDepth) {
                throw XmlDepthError(element->Describe() + ": elements are nested more than " +
                                    std::to_string(maxDepth) + " levels deep; a drawing may nest at most " +
                                    std::to_string(maxDepth));
            }
            if (!selfClosed) {
                open.push_back(element);
            }
            break;
        }
        case XmlToken::End:
            if (!open.empty()) {
                scanner.Fail("<" + open.back()->m_Name + "> is never closed");
            }
            if (!haveRoot) {
                scanner.Fail("no root element");
            }
            return root;
        }
    }
}
} // namespace SvgCore
