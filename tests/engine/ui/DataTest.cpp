// Interface components described by templates: fields read from data, references between
// them, and faults reported with the file and the JSON path.
#include "UiFixture.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiData.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempFolder.h"

namespace encore::test {
namespace {

// A template file is copied into a temporary folder, instantiated under the fixture's root, and
// the resulting components are read back through their getters. The expected values therefore have
// to match the fixture ui/Panel.json.
TEST(UiData, TemplatesDescribeInterfaceComponents) {
    UiFixture f;
    TempFolder folder;
    folder.Write("templates/Panel.json", ReadFixtureText("ui/Panel.json"));
    DataRegistry registry;
    RegisterUiData(registry);
    AssetFolders folders(folder.path);
    // Built from the registry and the folders, and declared after both, so it is destroyed before
    // them.
    TemplateLibrary templates(registry, folders);
    Node* panel = templates.Instantiate("Panel", f.root);
    // The assertion stops the test before panel is dereferenced. The last log line serves as the
    // failure message, and the empty check is needed because back() on an empty container is
    // undefined.
    ASSERT_NE(panel, nullptr) << (f.t.logs.empty() ? "" : f.t.logs.back());
    auto* fader = panel->GetComponent<GroupFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.5f);
    EXPECT_FALSE(fader->BlocksPointerHits());
    auto* image = panel->Find("Bar")->GetComponent<Image>();
    EXPECT_EQ(image->SpriteName(), "RoundedRect");
    EXPECT_EQ(image->Type(), ImageType::Sliced);
    EXPECT_EQ(image->GetColor(), colors::kRed);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    auto* slider = panel->Find("Bar")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4.0f);
    auto* label = panel->Find("Title")->GetComponent<TextLabel>();
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->BestFit());
    // The slider's fill reference was resolved: the fill follows the value.
    f.ui.Layout();
    EXPECT_NEAR(panel->Find("Bar/Fill")->GetComponent<RectTransform>()->Size().x, 240.0f, 1e-3f);
}

TEST(UiData, FaultsNameTheFileAndThePath) {
    UiFixture f;
    TempFolder folder;
    // Three faults sit in one template, the last in a child node, so the check must go on after
    // the first fault and descend into children for all the expectations below to hold.
    folder.Write("templates/Bad.json", R"({"name": "Bad", "components": [
        {"type": "RectTransform"},
        {"type": "Image", "_sprite": "NoSuchShape"},
        {"type": "GridLayout", "_cellsPerRow": 0}
      ], "children": [{"name": "Gauge", "components": [{"type": "RectTransform"}, {"type": "Image", "_fillAmount": 2}]}]
    })");
    DataRegistry registry;
    RegisterUiData(registry);
    AssetFolders folders(folder.path);
    TemplateLibrary templates(registry, folders);
    DataErrors errors;
    templates.CheckTemplate("Bad", errors);
    // The lines are joined into one string, so the searches depend neither on the order of the
    // faults nor on which line holds them. The newline keeps a match from spanning two lines.
    const std::string all = [&] {
        std::string s;
        for (const std::string& line : errors.Lines()) s += line + "\n";
        return s;
    }();
    // This looks for the faulty value itself, while the next two look for field names.
    EXPECT_NE(all.find("NoSuchShape"), std::string::npos) << all;
    EXPECT_NE(all.find("_fillAmount"), std::string::npos) << all;
    EXPECT_NE(all.find("_cellsPerRow"), std::string::npos) << all;
    EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
}

} // namespace
} // namespace encore::test
