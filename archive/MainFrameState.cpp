// Releasing the scan results held in the main-window state.
#include "archive/MainFrameState.h"

namespace korvale {

void MainFrameState::ReleaseScanResults()
{
    m_bScanFinished = false;
    m_bTreeHasFolders = false;
    m_mapAttachmentKeys.clear();
    m_mapAttachments.clear();
    m_arrFolderEntries.clear();
    m_nSkippedEntries = 0;
    m_arrSkippedEntries.clear();
    m_tree.Clear();
    m_hRootNode = kNoNode;
    m_hStartNode = kNoNode;
    m_hSelectedNode = kNoNode;
    m_arrFolderRecords.clear();
    m_arrFolderNodes.clear();
    m_arrAccounts.clear();
    m_arrCalendarFolders.clear();
    m_arrContactFolders.clear();
    m_arrTaskFolders.clear();
    m_arrNoteFolders.clear();
    m_listFolderItems.clear();
    m_arrShownHeaders.clear();
    m_arrContactItems.clear();
    m_arrCalendarItems.clear();
    m_arrTaskItems.clear();
    m_arrNoteItems.clear();
    m_arrExtractedFiles.clear();
}

}  // namespace korvale
