#include "cardform/editor.h"

namespace cardform {

EditorState editor;

}  // namespace cardform
