// Command numbers of the main window (ribbon, menus and caption bar).
#pragma once

namespace korvale {

enum Command : int {
    kCmdSelectOlm = 104,
    kCmdSave = 106,
    kCmdExit = 108,
    kCmdSwitchReadingPane = 112,
    kCmdLogReport = 114,
    kCmdUpdateWizard = 117,
    kCmdHelpTopics = 132,
    kCmdSupport = 136,
    kCmdKnowledgebase = 138,
    kCmdToday = 32871,
    kCmdGoToDate = 32872,
    kCmdDay = 32931,
    kCmdWorkWeek = 32932,
    kCmdWeek = 32933,
    kCmdMonth = 32934,
    kCmdLanguageFirst = 33001,  // English; + language number for the others
    kCmdLanguageLast = 33005,
    kCmdAbout = 57664,
};

// Ribbon categories in their order.
enum Category : int { kCategoryHome = 0, kCategoryView, kCategoryTools, kCategoryCalendar, kCategoryHelp };

// What the view area shows.
enum View : int {
    kViewStart = 0,
    kViewMail = 1,
    kViewReadingPane = 2,
    kViewCalendar = 3,
    kViewContacts = 4,
    kViewTasks = 5,
    kViewNotes = 6
};

// The navigation pages in their order.
enum NavPage : int { kNavMail = 0, kNavCalendar, kNavContacts, kNavTasks, kNavNotes, kNavPageCount };

// The states of the main window.
enum class FrameState { NoMailbox, Scanning, MailboxShown, NothingFound, LoadingItems, Saving, Restarting };

}  // namespace korvale
