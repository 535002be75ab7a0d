/*
 * Flattens the shown interface into draw items. Gather walks canvases and their elements in
 * drawing order, copies what each graphic needs into its own item, and appends it once every test
 * has passed. The order of the list is therefore the order of painting. Straight fills and the
 * pressed tint change the item only, so the model stays untouched between frames.
 */
#include "Engine/UI/UIDrawList.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"

namespace Engine {
namespace {

// Cuts a straight fill down to its shown part: the rectangle and the picture's coordinates.
void ApplyStraightFill(const Image& image, UIDrawItem& item) {
    const float amount = image.FillAmount();
    Rect& rect = item.rect;
    glm::vec4& uv = item.uv;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        const float shown = rect.width * amount;
        if (image.fillOrigin == 1) { // from the right
            // Cropped, not squeezed: a bar at x 100, 200 wide and filled to 0.25, shows 50, so x
            // becomes 250 and u0 becomes 0.75.
            rect.x += rect.width - shown;
            uv.x = uv.z - (uv.z - uv.x) * amount;
        } else {
            uv.z = uv.x + (uv.z - uv.x) * amount;
        }
        // Set last, because the shift from the right needs the full width.
        rect.width = shown;
    } else {
        const float shown = rect.height * amount;
        if (image.fillOrigin == 1) { // from the top
            rect.y += rect.height - shown;
            uv.y = uv.w - (uv.w - uv.y) * amount;
        } else {
            // v runs upward, so filling from the bottom keeps v0 and lowers v1.
            uv.w = uv.y + (uv.w - uv.y) * amount;
        }
        rect.height = shown;
    }
}

// The image drawn for a button: the one on the button's own object.
bool ShowsPressedLook(const Image& image) {
    const Button* button = image.GetComponent<Button>();
    return button && button->IsPressedLook();
}

} // namespace

void UIDrawList::Gather() {
    items.clear();
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        for (Component* element : canvas->Elements()) {
            const auto* graphic = dynamic_cast<const Graphic*>(element);
            // Written as a negated comparison so that a NaN alpha is skipped too.
            if (!graphic || !graphic->IsShown() || !(graphic->color.a > 0.0f)) continue;
            UIDrawItem item;
            item.rect = graphic->ScreenRect();
            item.color = graphic->color;
            item.canvasOrder = canvas->sortingOrder;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                item.kind = UIDrawItem::Kind::Image;
                item.texture = image->sprite.IsEmpty() ? std::string() : image->sprite.TextureName();
                if (image->type == Image::Type::Filled) {
                    if (image->FillAmount() <= 0.0f) continue;
                    if (image->fillMethod == Image::FillMethod::Radial360) {
                        // A full radial image has no sector to cut and is marked as an ordinary
                        // one.
                        item.radial = image->FillAmount() < 1.0f;
                        item.radialAmount = image->FillAmount();
                        item.radialOrigin = image->fillOrigin;
                    } else {
                        ApplyStraightFill(*image, item);
                    }
                }
                if (ShowsPressedLook(*image)) {
                    // Alpha is left alone: a held button darkens without turning more transparent.
                    item.color.r *= PressedTint;
                    item.color.g *= PressedTint;
                    item.color.b *= PressedTint;
                }
                // Tested again because a straight fill may have shrunk the rectangle since IsShown
                // accepted it.
                if (item.rect.IsEmpty()) continue;
            } else if (const auto* label = dynamic_cast<const Text*>(graphic)) {
                if (label->text.empty() || label->fontSize <= 0) continue;
                item.kind = UIDrawItem::Kind::Text;
                item.text = label->text;
                item.pixelSize = static_cast<float>(label->fontSize) * Canvas::ScaleFactor();
                item.alignment = label->alignment;
                item.font = label->font;
            } else {
                continue;
            }
            items.push_back(std::move(item));
        }
    }
}

} // namespace Engine
