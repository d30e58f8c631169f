#pragma once
// Every UI widget, the UI layer and the layout reader.
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UILayer.hpp"
#include "engine/ui/Widget.hpp"
