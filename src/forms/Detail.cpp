/*
 * Builds the main window out of pictures, loads the game table and keeps the page in step with the
 * table's cursor. Every cursor move ends in ClientDataSet1AfterScroll, which redraws the page,
 * screenshot and badges for the current record, unless holdPage_ is set. The constructor sets the
 * global Detailansicht, adds the pictures, connects the handlers and only then runs FormCreate to
 * load and position the table. The destructor runs FormDestroy, which saves in edit mode. The
 * buttons switch between the detail view and a grid that is made on first use, and the keyboard
 * and Tab order are handled here too.
 */
#include "Detail.h"

#include "DialogLook.h"
#include "ErrorDisplay.h"
#include "EventReport.h"
#include "For_ie.h"
#include "For_info.h"
#include "For_such.h"
#include "For_tips.h"
#include "GridTables.h"
#include "ImageButtonAccessible.h"
#include "Misc.h"
#include "PageAccessible.h"
#include "PageLayout.h"
#include "Paintdat.h"
#include "Paintlog.h"
#include "Paintpic.h"
#include "PageValues.h"
#include "SkinPictures.h"
#include "TClientDataSet.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TImage.h"
#include "TableSchemas.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

// Set by the constructor, and cleared by the destructor only while it still points at that window.
TDetailansicht *Detailansicht = nullptr;

namespace {

// The fields of the page values, slot by slot.
constexpr std::array<GameField, 16> kPageFields = {
    kTitel,      kWertung, kGrafik,   kSound,   kEinstieg,  kKomplexi, kSteuerung, kMultiplay,
    kHersteller, kTestver, kBetriebs, kSprache, kMultiplayt, kDdkarte, kHardwarem, kHardwaree,
};

// Reads the named field of the record the cursor stands on.
FieldValue GameValue(const TClientDataSet &games, GameField field)
{
    return games.FieldByName(GameFieldName(field));
}

} // namespace

// The global and the picture-window mark come first, because the later steps and FormCreate may
// reach the window through them.
TDetailansicht::TDetailansicht(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    Detailansicht = this;
    MarkPictureWindow(this); // before anything asks for its interface
    setObjectName(u"Detailansicht"_s);
    // Without a caption bar of its own, the window's title is what the task bar shows.
    setWindowTitle(ApplicationTitle());
    setFixedSize(PageLayout::MainWindow);
    drag_ = new SurfaceDrag(this);

    namespace layout = PageLayout;
    namespace skin = SkinPictures;
    // Each new child lies above the ones made before it, so the creation order is the stacking
    // order: Backgrd2 covers the arrows, and the badges lie on top.
    Backgrnd = AddPicture(u"Backgrnd"_s, layout::PageBackground, skin::Background, false, true);
    MarkReviewPage(Backgrnd);
    TastePfeilL = AddPicture(u"TastePfeilL"_s, layout::ArrowLeft, skin::ArrowLeftButton, true, true, u"Voriges Spiel"_s);
    TastePfeilR =
        AddPicture(u"TastePfeilR"_s, layout::ArrowRight, skin::ArrowRightButton, true, true, u"Nächstes Spiel"_s);
    Backgrd2 = AddPicture(u"Backgrd2"_s, layout::TableBackgroundFolded, skin::TableBackground, false, false);
    TasteSuchenS = AddPicture(u"TasteSuchenS"_s, layout::SearchButton, skin::SearchButton, true, true, u"Suchen"_s);
    TasteTips = AddPicture(u"TasteTips"_s, layout::TipsButton, skin::TipsButton, true, true, u"Tipps"_s);
    TasteBeenden = AddPicture(u"TasteBeenden"_s, layout::QuitButton, skin::QuitButton, true, true, u"Beenden"_s);
    TasteInfo = AddPicture(u"TasteInfo"_s, layout::InfoButton, skin::InfoButton, true, true, u"Info"_s);
    TasteIcon = AddPicture(u"TasteIcon"_s, layout::MinimiseButton, skin::MinimiseButton, true, true, u"Minimieren"_s);
    // Spielebild gets no skin file, because Screenshot fills it for each record.
    Spielebild = AddPicture(u"Spielebild"_s, layout::Screenshot, {}, false, true);
    // TasteHauptansicht and TasteTabelle share the same bounds. The view switches keep exactly one
    // of them shown and enabled.
    TasteHauptansicht =
        AddPicture(u"TasteHauptansicht"_s, layout::ViewButton, skin::MainViewButton, false, false, u"Hauptansicht"_s);
    TasteTabelle = AddPicture(u"TasteTabelle"_s, layout::ViewButton, skin::TableButton, true, true, u"Tabelle"_s);
    TasteIE = AddPicture(u"TasteIE"_s, layout::ImportExportButton, skin::ImportExportButton, false, false,
                         u"Import/Export"_s);
    TasteSuchenR = AddPicture(u"TasteSuchenR"_s, layout::SearchButton, skin::SearchButtonLit, false, false);
    ImageGoldaward = AddPicture(u"ImageGoldaward"_s, layout::AwardBadge, skin::GoldAwardBadge, false, false);
    ImagePlatinaward = AddPicture(u"ImagePlatinaward"_s, layout::AwardBadge, skin::PlatinumAwardBadge, false, false);
    ImageZusatzcd = AddPicture(u"ImageZusatzcd"_s, layout::ExtraCdBadge, skin::ExtraCdBadge, false, false);

    ClientDataSet1 = new TClientDataSet(this);
    DataSource1 = new TDataSource(ClientDataSet1, GridColumnsOf(GameTable()), this);
    GridTabelle = nullptr; // made when the table view is first shown

    OnClick(TastePfeilL, &TDetailansicht::TastePfeilLClick);
    OnClick(TastePfeilR, &TDetailansicht::TastePfeilRClick);
    OnClick(TasteBeenden, &TDetailansicht::TasteBeendenClick);
    OnClick(TasteIcon, &TDetailansicht::TasteIconClick);
    OnClick(TasteHauptansicht, &TDetailansicht::TasteHauptansichtClick);
    OnClick(TasteTabelle, &TDetailansicht::TasteTabelleClick);
    OnClick(TasteSuchenS, &TDetailansicht::TasteSuchenSClick);
    OnClick(TasteTips, &TDetailansicht::TasteTipsClick);
    OnClick(TasteInfo, &TDetailansicht::TasteInfoClick);
    OnClick(TasteIE, &TDetailansicht::TasteIEClick);
    // On a screen of another device pixel ratio the page and its screenshot are drawn again at its pixels.
    ConnectGuarded(Backgrnd, &TImage::RatioChanged, this, &TDetailansicht::PageAtNewRatio);
    // Not guarded here: an error while the page is drawn belongs to the action that moved the cursor.
    ClientDataSet1->SetAfterScrollHandler([this] { ClientDataSet1AfterScroll(); });
    // The three badge pictures are handed over here and taken back with nullptr in the destructor.
    SetBadgePictures(ImageGoldaward, ImagePlatinaward, ImageZusatzcd);

    // Centres the window on the primary screen's free area. Without a primary screen the window
    // keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The window itself takes the keyboard in the detail view, until Tab gives it to a button.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // Runs last, so the first page drawn finds every picture and handler in place.
    RunGuarded([this] { FormCreate(); });
}

// FormDestroy saves while the dataset and the grid still exist. After that, the references this
// window handed out are withdrawn.
TDetailansicht::~TDetailansicht()
{
    RunGuarded([this] { FormDestroy(); });
    SetBadgePictures(nullptr, nullptr, nullptr);
    MarkReviewPage(nullptr);
    if (Detailansicht == this)
        Detailansicht = nullptr;
}

// An empty skin leaves the picture without a file, and an empty label sets none. takesInput
// becomes the enabled state.
TImage *TDetailansicht::AddPicture(const QString &name, const QRect &bounds, QStringView skin, bool takesInput,
                                   bool visible, const QString &label)
{
    auto *picture = new TImage(this, name, bounds);
    if (!skin.isEmpty())
        picture->SetPictureFile(skin.toString());
    picture->SetEnabled(takesInput);
    picture->setVisible(visible);
    if (!label.isEmpty())
        picture->SetLabel(label);
    return picture;
}

void TDetailansicht::OnClick(TImage *button, void (TDetailansicht::*handler)())
{
    ConnectGuarded(button, &TImage::Click, this, handler);
}

void TDetailansicht::FormCreate()
{
    drag_->Release();
    {
        // The page is drawn once, for the record the window starts on.
        const QScopedValueRollback holding(holdPage_, true);
        ClientDataSet1->LoadFromFile(kGameTableFile);
        ClientDataSet1->Open();
        // With EditModeFlag(emQuery) set, the window starts on the last record in loaded order.
        // Otherwise the table is indexed by title and starts on the first title.
        if (EditModeFlag(emQuery) != 0) {
            ClientDataSet1->Last();
        } else {
            ClientDataSet1->SetIndexFieldNames(GameFieldName(kTitel));
            ClientDataSet1->First();
        }
    }
    // One draw, after the hold is lifted, for the record the cursor was placed on.
    ClientDataSet1AfterScroll();
}

// The table view's grid, made the first time it is needed: a window that starts on the
// review page does not wait for it.
void TDetailansicht::MakeGrid()
{
    // A second call returns at once.
    if (GridTabelle)
        return;
    GridTabelle = new TDBGrid(this, u"GridTabelle"_s, PageLayout::TableGrid, DataSource1);
    GridTabelle->hide();
    SetAccessibleNameOf(GridTabelle, u"Alle Spiele"_s);
    QFont gridFont = DialogFont();
    gridFont.setPointSize(8);
    GridTabelle->setFont(gridFont);
    // The same flag that chose the start record in FormCreate chooses the grid's look.
    if (EditModeFlag(emQuery) != 0)
        ShowGridForEditing(GridTabelle);
    else
        ShowGridForReading(GridTabelle);
    // The grid is made disabled and hidden; TasteTabelleClick enables and shows it.
    GridTabelle->setEnabled(false);
    ConnectGuarded(GridTabelle, &TDBGrid::TitleClick, this, &TDetailansicht::GridTabelleTitleClick);
    // A reader's row chosen shows its page, as the button back to it does.
    ConnectGuarded(GridTabelle, &TDBGrid::RowChosen, this, &TDetailansicht::TasteHauptansichtClick);
    GridTabelle->FitColumns();
    // Routes the grid's keys through eventFilter, for Ctrl+Tab.
    GridTabelle->installEventFilter(this);
}

void TDetailansicht::FormDestroy()
{
    SaveTableInEditMode(GridTabelle, ClientDataSet1, kGameTableFile);
}

// ---- record browsing ----

void TDetailansicht::ClientDataSet1AfterScroll()
{
    // While the table loads in FormCreate, cursor moves draw nothing.
    if (holdPage_)
        return;
    // The first 16 slots are filled in the order of kPageFields.
    std::array<FieldValue, kPageValueCount> values; // slots 16 and 17 stay unassigned
    for (size_t slot = 0; slot < kPageFields.size(); ++slot)
        values[slot] = GameValue(*ClientDataSet1, kPageFields[slot]);
    // The values are stored first and then drawn onto Backgrnd.
    DetailPage(dpStore, nullptr, 0, values.data());
    DetailPage(dpDraw, Backgrnd);

    // The picture key comes from the kAusgabe field in file-name encoding. key is a local, so
    // constData stays valid through the Screenshot call.
    const QByteArray key = QFile::encodeName(PictureKey(GameValue(*ClientDataSet1, kAusgabe)));
    const FieldValue pictureName = GameValue(*ClientDataSet1, kBildname);
    // A null picture name is passed as an empty string.
    Screenshot(ssShow, Spielebild, 0, pictureName.isNull() ? QString() : pictureName.toText(), key.constData());

    const FieldValue extraCd = GameValue(*ClientDataSet1, kZusatzcd);
    // The award is passed as a number, and the extra CD as 1 or 0.
    BadgeOverlay(boSetBadges, int(AwardOf(GameValue(*ClientDataSet1, kExtras))), OnExtraCd(extraCd) ? 1 : 0);
    ReviewPageShown();
    ReportEvent(u"page"_s, GameValue(*ClientDataSet1, kTitel).toText());
}

void TDetailansicht::PageAtNewRatio()
{
    if (ClientDataSet1->Active()) // a table that never loaded has no page to draw
        ClientDataSet1AfterScroll();
}

// ---- buttons ----

void TDetailansicht::TasteBeendenClick()
{
    // Acts on the global window, which is this one while it exists.
    Detailansicht->close();
}

void TDetailansicht::TasteIconClick()
{
    Detailansicht->showMinimized();
}

void TDetailansicht::TastePfeilLClick()
{
    // Moving the cursor triggers ClientDataSet1AfterScroll, which redraws the page.
    ClientDataSet1->Prior();
}

void TDetailansicht::TastePfeilRClick()
{
    ClientDataSet1->Next();
}

void TDetailansicht::TasteTabelleClick()
{
    // Backgrd2 is widened to the full window width to cover the page. TasteHauptansichtClick
    // narrows it back to the folded width.
    Backgrd2->resize(PageLayout::MainWindow.width(), Backgrd2->height());
    Backgrd2->show();
    Backgrnd->hide();
    // Must come before GridTabelle is used, since the grid stays null until its first use.
    MakeGrid();
    GridTabelle->setEnabled(true);
    GridTabelle->show();
    GridTabelle->setFocus();
    TasteHauptansicht->SetEnabled(true);
    TasteHauptansicht->show();
    TasteTabelle->SetEnabled(false);
    TasteTabelle->hide();
    // The import/export button is offered only when EditModeFlag(emQuery) is set.
    if (EditModeFlag(emQuery) != 0) {
        TasteIE->SetEnabled(true);
        TasteIE->show();
    }
    // View 0 is the table view here, and view 1 the detail view in TasteHauptansichtClick.
    BadgeOverlay(boSetView, 0);
    PictureWindowChanged(this);
}

void TDetailansicht::TasteHauptansichtClick()
{
    // Read before the button hides, since hiding it takes the focus away.
    const bool keyboardHere = TasteHauptansicht->hasFocus();
    Backgrd2->hide();
    Backgrd2->resize(PageLayout::TableBackgroundFolded.width(), Backgrd2->height());
    Backgrnd->show();
    // The grid is null if the table view was never shown.
    if (GridTabelle) {
        GridTabelle->setEnabled(false);
        GridTabelle->hide();
    }
    TasteHauptansicht->SetEnabled(false);
    TasteHauptansicht->hide();
    TasteTabelle->SetEnabled(true);
    TasteTabelle->show();
    TasteIE->SetEnabled(false);
    TasteIE->hide();
    BadgeOverlay(boSetView, 1);
    PictureWindowChanged(this);
    // Pressed by the keyboard, the keyboard stays on the button that takes its place.
    if (keyboardHere)
        TasteTabelle->setFocus(Qt::OtherFocusReason);
    else
        setFocus();
}

bool TDetailansicht::InTableView() const
{
    // False while the grid is unmade or hidden.
    return GridTabelle && GridTabelle->isVisibleTo(this);
}

void TDetailansicht::keyPressEvent(QKeyEvent *event)
{
    void (TDetailansicht::*handler)() = nullptr;
    // Only the keypad modifier is ignored, so a keypad arrow counts. Shift+Left, for example, goes
    // on to QWidget.
    if (!InTableView() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            handler = &TDetailansicht::TastePfeilLClick;
            break;
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            handler = &TDetailansicht::TastePfeilRClick;
            break;
        case Qt::Key_Home:
            handler = &TDetailansicht::FirstGame;
            break;
        case Qt::Key_End:
            handler = &TDetailansicht::LastGame;
            break;
        default:
            break;
        }
    }
    // Keys not used here go to the base class.
    if (handler)
        RunGuarded([this, handler] { (this->*handler)(); });
    else
        QWidget::keyPressEvent(event);
}

bool TDetailansicht::focusNextPrevChild(bool next)
{
    // Rows of the page from the top left (the table view's grid over them all), the window's
    // own minimise button last.
    const std::array<QWidget *, 11> order = {GridTabelle, TastePfeilL, TastePfeilR,       TasteSuchenS,
                                             TasteTips,   TasteTabelle, TasteHauptansicht, TasteInfo,
                                             TasteBeenden, TasteIE,    TasteIcon};
    const bool tableView = InTableView();
    const auto takes = [this, tableView](QWidget *w) {
        // The arrows lie under the table view's background there.
        return w && w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus
            && !(tableView && (w == TastePfeilL || w == TastePfeilR));
    };
    const int count = int(order.size());
    QWidget *current = focusWidget();
    // from becomes count when the focus is on the window itself or on a widget not in the list.
    const int from = current ? int(std::find(order.begin(), order.end(), current) - order.begin()) : count;
    for (int step = 1; step <= count; ++step) {
        // With from equal to count, Tab starts at slot 0 and Shift+Tab at slot 10. From TasteIcon
        // (slot 10), Tab gives (10 + 1) % 11 = 0, the grid. From the grid, Shift+Tab gives (0 + 11
        // − 1) % 11 = 10.
        const int i = from == count ? (next ? step - 1 : count - step) : (from + (next ? step : count - step)) % count;
        QWidget *to = order[size_t(i)];
        if (!takes(to))
            continue;
        // A button that hides as it is pressed hands the keyboard on without a key.
        const bool byKey = !current || current->isVisible();
        to->setFocus(!byKey ? Qt::OtherFocusReason : next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Used only when no widget in the list can take the focus.
    return QWidget::focusNextPrevChild(next);
}

bool TDetailansicht::eventFilter(QObject *watched, QEvent *event)
{
    // The grid keeps Tab for its cells: Ctrl+Tab and Ctrl+Shift+Tab take the keyboard on to the buttons.
    if (watched == GridTabelle && event->type() == QEvent::KeyPress) {
        // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, so both count as going
        // back.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool backTab =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        // Ctrl is required and Alt must be absent. Returning the result of focusNextPrevChild
        // consumes the key, so the grid never sees it.
        if ((key->key() == Qt::Key_Tab || backTab) && (key->modifiers() & Qt::ControlModifier)
            && !(key->modifiers() & Qt::AltModifier))
            return focusNextPrevChild(!backTab);
    }
    return QWidget::eventFilter(watched, event);
}

void TDetailansicht::FirstGame()
{
    ClientDataSet1->First();
}

void TDetailansicht::LastGame()
{
    ClientDataSet1->Last();
}

// Each dialog is made anew, owned by this window, run modally and destroyed at once.

void TDetailansicht::TasteSuchenSClick()
{
    TFormSuchen(this).exec();
}

void TDetailansicht::TasteTipsClick()
{
    // Opened through OpenFor with the current record's title, not through exec.
    TFormTips tips(this);
    tips.OpenFor(GameValue(*ClientDataSet1, kTitel));
}

void TDetailansicht::TasteInfoClick()
{
    TFormInfo(this).exec();
}

void TDetailansicht::TasteIEClick()
{
    TFormIE(this).exec();
}

void TDetailansicht::GridTabelleTitleClick(const QString &fieldName)
{
    // The grid reports the field name of the clicked column title, which is passed on for sorting.
    SortByTitleClick(ClientDataSet1, fieldName);
}

