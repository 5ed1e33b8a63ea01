// Named constants for the MAPI properties the writers set, so call sites never carry magic numbers.
// Tags and LIDs are those of [MS-OXPROPS]; string tags are given in their stored (PT_UNICODE) form.
#pragma once

#include "store/mapi/PropertyBag.h"
#include "store/mapi/PropType.h"

#include <optional>

namespace korvale {

// ---- Message envelope and body ([MS-OXCMSG] 2.2.1, [MS-OXOMSG] 2.2.1) ----
inline constexpr PropTag kPidTagMessageClass = 0x001A001F;
// A tag holds the property id in its high 16 bits and the type in its low 16: 0x0037001F is id
// 0x0037 with type 0x001F, a Unicode string. Changing the low half makes it a different tag, so a
// value must be set with the type its tag names.
inline constexpr PropTag kPidTagSubject = 0x0037001F;
// The subject is this prefix followed by the normalized subject: "RE: " and "Budget" make "RE:
// Budget". Change one of the three and the others have to follow.
inline constexpr PropTag kPidTagSubjectPrefix = 0x003D001F;
inline constexpr PropTag kPidTagNormalizedSubject = 0x0E1D001F;
inline constexpr PropTag kPidTagConversationTopic = 0x0070001F;
// Type 0x0102 is binary: the index is a block of bytes that places a message in its thread, unlike
// the readable topic above.
inline constexpr PropTag kPidTagConversationIndex = 0x00710102;
inline constexpr PropTag kPidTagBody = 0x1000001F;
inline constexpr PropTag kPidTagHtml = 0x10130102;  // bytes in the code page of kPidTagInternetCodepage
// Holds RTF in the compressed MAPI format with its own header, not plain RTF text.
inline constexpr PropTag kPidTagRtfCompressed = 0x10090102;
// Type 0x000B is a boolean. True states that the RTF matches the text body, so it must not stay
// true when only one of them is changed.
inline constexpr PropTag kPidTagRtfInSync = 0x0E1F000B;
inline constexpr PropTag kPidTagNativeBody = 0x10160003;  // 1 plain, 2 RTF, 3 HTML
// Has to name the encoding really used for the kPidTagHtml bytes, or non-ASCII characters are
// misread; 65001 is UTF-8.
inline constexpr PropTag kPidTagInternetCodepage = 0x3FDE0003;
inline constexpr PropTag kPidTagMessageCodepage = 0x3FFD0003;
inline constexpr PropTag kPidTagMessageLocaleId = 0x3FF10003;
inline constexpr PropTag kPidTagImportance = 0x00170003;  // 0 low, 1 normal, 2 high
// Uses another scale than importance: -1 non-urgent, 0 normal, 1 urgent. The two values cannot be
// copied into each other.
inline constexpr PropTag kPidTagPriority = 0x00260003;
inline constexpr PropTag kPidTagSensitivity = 0x00360003;  // 0 normal, 1 personal, 2 private, 3 confidential
// A combination of the kMsgFlag bits below: a read message with attachments has 0x0001 | 0x0010 =
// 0x0011.
inline constexpr PropTag kPidTagMessageFlags = 0x0E070003;
inline constexpr PropTag kPidTagMessageStatus = 0x0E170003;
inline constexpr PropTag kPidTagMessageSize = 0x0E080003;
inline constexpr PropTag kPidTagHasAttachments = 0x0E1B000B;
// Display text only. The recipients themselves are the rows in Message::recipients, so the To, Cc
// and Bcc strings have to be kept in step with them.
inline constexpr PropTag kPidTagDisplayTo = 0x0E04001F;
inline constexpr PropTag kPidTagDisplayCc = 0x0E03001F;
inline constexpr PropTag kPidTagDisplayBcc = 0x0E02001F;
// The sender group describes the mailbox that actually sends. Name, address, type, EntryID and
// search key describe one party and belong together.
inline constexpr PropTag kPidTagSenderName = 0x0C1A001F;
inline constexpr PropTag kPidTagSenderEmailAddress = 0x0C1F001F;
inline constexpr PropTag kPidTagSenderAddressType = 0x0C1E001F;
inline constexpr PropTag kPidTagSenderEntryId = 0x0C190102;
inline constexpr PropTag kPidTagSenderSearchKey = 0x0C1D0102;
inline constexpr PropTag kPidTagSenderSmtpAddress = 0x5D01001F;
// The party on whose behalf the message is sent. It equals the sender group unless someone sends
// for another mailbox.
inline constexpr PropTag kPidTagSentRepresentingName = 0x0042001F;
inline constexpr PropTag kPidTagSentRepresentingEmailAddress = 0x0065001F;
inline constexpr PropTag kPidTagSentRepresentingAddressType = 0x0064001F;
inline constexpr PropTag kPidTagSentRepresentingEntryId = 0x00410102;
inline constexpr PropTag kPidTagSentRepresentingSearchKey = 0x003B0102;
inline constexpr PropTag kPidTagSentRepresentingSmtpAddress = 0x5D02001F;
// Type 0x0040 is a 64-bit count of 100 ns ticks since 1601 in UTC, the same unit as
// FileTime::ticks.
inline constexpr PropTag kPidTagClientSubmitTime = 0x00390040;
inline constexpr PropTag kPidTagMessageDeliveryTime = 0x0E060040;
inline constexpr PropTag kPidTagCreationTime = 0x30070040;
inline constexpr PropTag kPidTagLastModificationTime = 0x30080040;
// Binary key for comparing objects. On recipients, Recipient::Make derives it from the address
// type and address.
inline constexpr PropTag kPidTagSearchKey = 0x300B0102;
inline constexpr PropTag kPidTagStoreSupportMask = 0x340D0003;
// The appointment helpers write 0x0400 for a single appointment and 0x0401 for a series.
inline constexpr PropTag kPidTagIconIndex = 0x10800003;
inline constexpr PropTag kPidTagInternetMessageId = 0x1035001F;
inline constexpr PropTag kPidTagInReplyToId = 0x1042001F;            // [MS-OXOMSG] 2.2.1.25
inline constexpr PropTag kPidTagInternetReferences = 0x1039001F;     // [MS-OXOMSG] 2.2.1.22
inline constexpr PropTag kPidTagReplyRecipientNames = 0x0050001F;    // [MS-OXOMSG] 2.2.1.44: names joined by ";"
inline constexpr PropTag kPidTagReplyRecipientEntries = 0x004F0102;  // [MS-OXOMSG] 2.2.1.43: FlatEntryList
inline constexpr PropTag kPidTagTransportMessageHeaders = 0x007D001F;
inline constexpr PropTag kPidTagAlternateRecipientAllowed = 0x0002000B;
inline constexpr PropTag kPidTagRecipientReassignmentProhibited = 0x002B000B;
inline constexpr PropTag kPidTagReadReceiptRequested = 0x0029000B;
// SetAppointmentTimes writes the same instants here as in kPidLidAppointmentStartWhole and
// kPidLidAppointmentEndWhole; code that changes one pair must change the other.
inline constexpr PropTag kPidTagStartDate = 0x00600040;
inline constexpr PropTag kPidTagEndDate = 0x00610040;

// PidTagMessageFlags bits ([MS-OXCMSG] 2.2.1.6).
inline constexpr int32_t kMsgFlagRead = 0x0001;
// Each flag is a separate bit, so combine them with | and test them with &.
inline constexpr int32_t kMsgFlagUnmodified = 0x0002;
inline constexpr int32_t kMsgFlagSubmitted = 0x0004;
// Marks a draft: Outlook opens such a message for editing instead of reading.
inline constexpr int32_t kMsgFlagUnsent = 0x0008;
// Says the same as kPidTagHasAttachments, so both have to change when the first attachment is
// added or the last one removed.
inline constexpr int32_t kMsgFlagHasAttach = 0x0010;
inline constexpr int32_t kMsgFlagFromMe = 0x0020;

// PidTagStoreSupportMask: STORE_UNICODE_OK tells readers that strings are UTF-16 ([MS-OXMSG] 2.1.1.1).
inline constexpr int32_t kStoreUnicodeOk = 0x00040000;

// ---- Address book and recipients ([MS-OXOABK], [MS-OXOMSG] 2.2.3) ----
inline constexpr PropTag kPidTagDisplayName = 0x3001001F;
inline constexpr PropTag kPidTagAddressType = 0x3002001F;
// How to read this string depends on kPidTagAddressType. Recipient::Make copies it to
// kPidTagSmtpAddress only for the type SMTP.
inline constexpr PropTag kPidTagEmailAddress = 0x3003001F;
inline constexpr PropTag kPidTagComment = 0x3004001F;
// Recipient::Make stores the same one-off EntryID here and in kPidTagRecipientEntryId.
inline constexpr PropTag kPidTagEntryId = 0x0FFF0102;
inline constexpr PropTag kPidTagRecordKey = 0x0FF90102;
// Takes the kMapi values below: 6 for a recipient, 7 for an attachment.
inline constexpr PropTag kPidTagObjectType = 0x0FFE0003;
inline constexpr PropTag kPidTagDisplayType = 0x39000003;
inline constexpr PropTag kPidTagRecipientType = 0x0C150003;
inline constexpr PropTag kPidTagRecipientFlags = 0x5FFD0003;
inline constexpr PropTag kPidTagRecipientTrackStatus = 0x5FFF0003;
inline constexpr PropTag kPidTagRecipientOrder = 0x5FDF0003;
inline constexpr PropTag kPidTagRecipientEntryId = 0x5FF70102;
inline constexpr PropTag kPidTagRecipientDisplayName = 0x5FF6001F;
inline constexpr PropTag kPidTagSmtpAddress = 0x39FE001F;
inline constexpr PropTag kPidTagTransmittableDisplayName = 0x3A20001F;
inline constexpr PropTag kPidTagResponsibility = 0x0E0F000B;
inline constexpr PropTag kPidTagSendRichInfo = 0x3A40000B;
inline constexpr PropTag kPidTagRowid = 0x30000003;

// PidTagObjectType values ([MS-OXCPRPT] 2.2.1.7).
inline constexpr int32_t kMapiMailUser = 6;
inline constexpr int32_t kMapiAttach = 7;

// ---- Attachments ([MS-OXCMSG] 2.2.2) ----
inline constexpr PropTag kPidTagAttachDataBinary = 0x37010102;
inline constexpr PropTag kPidTagAttachDataObject = 0x3701000D;
// Tells readers which form of id 0x3701 to expect, so it must match the data; the values are those
// of AttachMethod.
inline constexpr PropTag kPidTagAttachMethod = 0x37050003;
// The short 8.3 name. SetContactPhoto writes the same text here and in the long name.
inline constexpr PropTag kPidTagAttachFilename = 0x3704001F;
inline constexpr PropTag kPidTagAttachLongFilename = 0x3707001F;
// Includes the dot, as in ".jpg".
inline constexpr PropTag kPidTagAttachExtension = 0x3703001F;
inline constexpr PropTag kPidTagAttachMimeTag = 0x370E001F;
// Matched with "cid:" references in the HTML body, which is how inline pictures find their data.
inline constexpr PropTag kPidTagAttachContentId = 0x3712001F;
inline constexpr PropTag kPidTagAttachFlags = 0x37140003;
inline constexpr PropTag kPidTagAttachNumber = 0x0E210003;
inline constexpr PropTag kPidTagAttachSize = 0x0E200003;
// A value of -1 means that the attachment has no place in the body text.
inline constexpr PropTag kPidTagRenderingPosition = 0x370B0003;
// Keeps an attachment out of the visible list; SetContactPhoto sets it on the picture.
inline constexpr PropTag kPidTagAttachmentHidden = 0x7FFE000B;
// SetContactPhoto finds an old picture by this flag, not by its file name, so a photo stored
// without it would not be replaced.
inline constexpr PropTag kPidTagAttachmentContactPhoto = 0x7FFF000B;
inline constexpr PropTag kPidTagAttachmentLinkId = 0x7FFA0003;
inline constexpr PropTag kPidTagAttachmentFlags = 0x7FFD0003;
// For an attachment that holds a changed occurrence of a series: the time the occurrence
// originally had, where the next two tags give its new start and end.
inline constexpr PropTag kPidTagExceptionReplaceTime = 0x7FF90040;
inline constexpr PropTag kPidTagExceptionStartTime = 0x7FFB0040;
inline constexpr PropTag kPidTagExceptionEndTime = 0x7FFC0040;

// ---- Contacts ([MS-OXOCNTC] 2.2.1) ----
inline constexpr PropTag kPidTagGivenName = 0x3A06001F;
inline constexpr PropTag kPidTagSurname = 0x3A11001F;
inline constexpr PropTag kPidTagMiddleName = 0x3A44001F;
inline constexpr PropTag kPidTagNickname = 0x3A4F001F;
inline constexpr PropTag kPidTagDisplayNamePrefix = 0x3A45001F;
inline constexpr PropTag kPidTagGeneration = 0x3A05001F;  // name suffix
inline constexpr PropTag kPidTagCompanyName = 0x3A16001F;
inline constexpr PropTag kPidTagTitle = 0x3A17001F;  // job title
inline constexpr PropTag kPidTagDepartmentName = 0x3A18001F;
inline constexpr PropTag kPidTagManagerName = 0x3A4E001F;
inline constexpr PropTag kPidTagAssistant = 0x3A30001F;
inline constexpr PropTag kPidTagAssistantTelephoneNumber = 0x3A2E001F;
inline constexpr PropTag kPidTagBusinessTelephoneNumber = 0x3A08001F;
inline constexpr PropTag kPidTagBusiness2TelephoneNumber = 0x3A1B001F;
inline constexpr PropTag kPidTagBusinessFaxNumber = 0x3A24001F;
inline constexpr PropTag kPidTagBusinessHomePage = 0x3A51001F;
inline constexpr PropTag kPidTagHomeTelephoneNumber = 0x3A09001F;
inline constexpr PropTag kPidTagHome2TelephoneNumber = 0x3A2F001F;
inline constexpr PropTag kPidTagHomeFaxNumber = 0x3A25001F;
inline constexpr PropTag kPidTagMobileTelephoneNumber = 0x3A1C001F;
inline constexpr PropTag kPidTagPagerTelephoneNumber = 0x3A21001F;
inline constexpr PropTag kPidTagRadioTelephoneNumber = 0x3A1D001F;
inline constexpr PropTag kPidTagPrimaryTelephoneNumber = 0x3A1A001F;
inline constexpr PropTag kPidTagOtherTelephoneNumber = 0x3A1F001F;
inline constexpr PropTag kPidTagPrimaryFaxNumber = 0x3A23001F;
inline constexpr PropTag kPidTagPersonalHomePage = 0x3A50001F;
inline constexpr PropTag kPidTagHobbies = 0x3A43001F;
inline constexpr PropTag kPidTagSpouseName = 0x3A48001F;
// Type 0x101F is 0x1000, the multi-value bit, added to 0x001F: a list of strings, one for each
// child, not one joined string.
inline constexpr PropTag kPidTagChildrensNames = 0x3A58101F;
// Stored as a full time value although only the date matters, so the conversion to UTC must not
// shift the day.
inline constexpr PropTag kPidTagBirthday = 0x3A420040;
inline constexpr PropTag kPidTagWeddingAnniversary = 0x3A410040;
inline constexpr PropTag kPidTagLocality = 0x3A27001F;  // business address city
// Together with kPidTagLocality, the next three tags and this one form the business address,
// although their names do not say so. Home and other addresses have their own groups below.
inline constexpr PropTag kPidTagStateOrProvince = 0x3A28001F;
inline constexpr PropTag kPidTagStreetAddress = 0x3A29001F;
inline constexpr PropTag kPidTagPostalCode = 0x3A2A001F;
inline constexpr PropTag kPidTagCountry = 0x3A26001F;
inline constexpr PropTag kPidTagHomeAddressCity = 0x3A59001F;
inline constexpr PropTag kPidTagHomeAddressCountry = 0x3A5A001F;
inline constexpr PropTag kPidTagHomeAddressPostalCode = 0x3A5B001F;
inline constexpr PropTag kPidTagHomeAddressStateOrProvince = 0x3A5C001F;
inline constexpr PropTag kPidTagHomeAddressStreet = 0x3A5D001F;
inline constexpr PropTag kPidTagOtherAddressCity = 0x3A5F001F;
inline constexpr PropTag kPidTagOtherAddressCountry = 0x3A60001F;
inline constexpr PropTag kPidTagOtherAddressPostalCode = 0x3A61001F;
inline constexpr PropTag kPidTagOtherAddressStateOrProvince = 0x3A62001F;
inline constexpr PropTag kPidTagOtherAddressStreet = 0x3A63001F;

// ---- Named properties (set, LID, type) ----
// Contacts and distribution lists, PSETID_Address ([MS-OXOCNTC] 2.2.1, 2.2.2).
inline constexpr NamedLid kPidLidFileUnder{kPsetidAddress, 0x8005, PT_UNICODE};
// Named properties have no fixed tag. The property set and LID identify them, and each store maps
// that pair to an id of its own: NameIdMap would give the first one used 0x8000, whatever its LID.
// LID 0x8006 is therefore not an id to write into a tag.
inline constexpr NamedLid kPidLidFileUnderId{kPsetidAddress, 0x8006, PT_LONG};
// Set together with the photo attachment by SetContactPhoto; the flag alone provides no picture.
inline constexpr NamedLid kPidLidHasPicture{kPsetidAddress, 0x8015, PT_BOOLEAN};
inline constexpr NamedLid kPidLidContactCharacterSet{kPsetidAddress, 0x8023, PT_LONG};
// Lists the used e-mail slots counted from 0, while the next property holds the same fact as a bit
// mask. SetContactEmail rewrites both on each call.
inline constexpr NamedLid kPidLidAddressBookProviderEmailList{kPsetidAddress, 0x8028, PT_MV_LONG};
inline constexpr NamedLid kPidLidAddressBookProviderArrayType{kPsetidAddress, 0x8029, PT_LONG};
inline constexpr NamedLid kPidLidHtml{kPsetidAddress, 0x802B, PT_UNICODE};  // contact's web page
// The business address again, as named properties. They are separate from the kPidTagLocality
// group, so writing one set does not update the other.
inline constexpr NamedLid kPidLidWorkAddressStreet{kPsetidAddress, 0x8045, PT_UNICODE};
inline constexpr NamedLid kPidLidWorkAddressCity{kPsetidAddress, 0x8046, PT_UNICODE};
inline constexpr NamedLid kPidLidWorkAddressState{kPsetidAddress, 0x8047, PT_UNICODE};
inline constexpr NamedLid kPidLidWorkAddressPostalCode{kPsetidAddress, 0x8048, PT_UNICODE};
inline constexpr NamedLid kPidLidWorkAddressCountry{kPsetidAddress, 0x8049, PT_UNICODE};
// A CRC over the entries of kPidLidDistributionListMembers. It has to be recomputed whenever that
// list changes; the type is signed, so large checksums appear negative.
inline constexpr NamedLid kPidLidDistributionListChecksum{kPsetidAddress, 0x804C, PT_LONG};
inline constexpr NamedLid kPidLidDistributionListName{kPsetidAddress, 0x8053, PT_UNICODE};
// Runs parallel to the member list: entry n in both describes the same member. AddDistListMember
// writes identical lists.
inline constexpr NamedLid kPidLidDistributionListOneOffMembers{kPsetidAddress, 0x8054, PT_MV_BINARY};
inline constexpr NamedLid kPidLidDistributionListMembers{kPsetidAddress, 0x8055, PT_MV_BINARY};
inline constexpr NamedLid kPidLidInstantMessagingAddress{kPsetidAddress, 0x8062, PT_UNICODE};
// E-mail 1..3: display name, address type, address, original display name, original EntryID.
inline constexpr NamedLid kPidLidEmail1DisplayName{kPsetidAddress, 0x8080, PT_UNICODE};
// The slots lie 0x10 apart and use the same offsets: 0x8082 here, 0x8092 for the second address
// and 0x80A2 for the third.
inline constexpr NamedLid kPidLidEmail1AddressType{kPsetidAddress, 0x8082, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail1EmailAddress{kPsetidAddress, 0x8083, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail1OriginalDisplayName{kPsetidAddress, 0x8084, PT_UNICODE};
// Binary, unlike the four strings before it; it holds the one-off EntryID built from name, type
// and address.
inline constexpr NamedLid kPidLidEmail1OriginalEntryId{kPsetidAddress, 0x8085, PT_BINARY};
inline constexpr NamedLid kPidLidEmail2DisplayName{kPsetidAddress, 0x8090, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail2AddressType{kPsetidAddress, 0x8092, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail2EmailAddress{kPsetidAddress, 0x8093, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail2OriginalDisplayName{kPsetidAddress, 0x8094, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail2OriginalEntryId{kPsetidAddress, 0x8095, PT_BINARY};
inline constexpr NamedLid kPidLidEmail3DisplayName{kPsetidAddress, 0x80A0, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail3AddressType{kPsetidAddress, 0x80A2, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail3EmailAddress{kPsetidAddress, 0x80A3, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail3OriginalDisplayName{kPsetidAddress, 0x80A4, PT_UNICODE};
inline constexpr NamedLid kPidLidEmail3OriginalEntryId{kPsetidAddress, 0x80A5, PT_BINARY};

// Appointments, PSETID_Appointment ([MS-OXOCAL] 2.2.1).
inline constexpr NamedLid kPidLidAppointmentSequence{kPsetidAppointment, 0x8201, PT_LONG};
// 0 free, 1 tentative, 2 busy, 3 out of office.
inline constexpr NamedLid kPidLidBusyStatus{kPsetidAppointment, 0x8205, PT_LONG};
inline constexpr NamedLid kPidLidFExceptionalBody{kPsetidAppointment, 0x8206, PT_BOOLEAN};
inline constexpr NamedLid kPidLidAppointmentAuxiliaryFlags{kPsetidAppointment, 0x8207, PT_LONG};
inline constexpr NamedLid kPidLidLocation{kPsetidAppointment, 0x8208, PT_UNICODE};
// A UTC instant, as is the end; the zone properties further down tell readers how to show it in
// local time.
inline constexpr NamedLid kPidLidAppointmentStartWhole{kPsetidAppointment, 0x820D, PT_SYSTIME};
inline constexpr NamedLid kPidLidAppointmentEndWhole{kPsetidAppointment, 0x820E, PT_SYSTIME};
// In minutes, and derived from start and end: 09:00 to 10:30 is 90.
inline constexpr NamedLid kPidLidAppointmentDuration{kPsetidAppointment, 0x8213, PT_LONG};
inline constexpr NamedLid kPidLidAppointmentColor{kPsetidAppointment, 0x8214, PT_LONG};
// True marks an all-day event. The flag does not move the times, so start and end have to be given
// as whole days by the caller.
inline constexpr NamedLid kPidLidAppointmentSubType{kPsetidAppointment, 0x8215, PT_BOOLEAN};
// The complete series in binary form. The readable pattern, the recurrence type and the clip range
// repeat parts of it, which is why SetAppointmentRecurrence writes them together.
inline constexpr NamedLid kPidLidAppointmentRecur{kPsetidAppointment, 0x8216, PT_BINARY};
// Bits: 1 meeting, 2 received, 4 cancelled.
inline constexpr NamedLid kPidLidAppointmentStateFlags{kPsetidAppointment, 0x8217, PT_LONG};
inline constexpr NamedLid kPidLidResponseStatus{kPsetidAppointment, 0x8218, PT_LONG};
// SetAppointmentTimes reads this flag to decide whether the clip range and icon are its own to
// write.
inline constexpr NamedLid kPidLidRecurring{kPsetidAppointment, 0x8223, PT_BOOLEAN};
inline constexpr NamedLid kPidLidExceptionReplaceTime{kPsetidAppointment, 0x8228, PT_SYSTIME};
inline constexpr NamedLid kPidLidRecurrenceType{kPsetidAppointment, 0x8231, PT_LONG};
inline constexpr NamedLid kPidLidRecurrencePattern{kPsetidAppointment, 0x8232, PT_UNICODE};
// An older form of the zone rule, written beside the zone definitions below from the same
// TimeZoneRule so that they agree.
inline constexpr NamedLid kPidLidTimeZoneStruct{kPsetidAppointment, 0x8233, PT_BINARY};
inline constexpr NamedLid kPidLidTimeZoneDescription{kPsetidAppointment, 0x8234, PT_UNICODE};
// For a single appointment the clip range equals start and end; for a series it runs from the
// first day to the last.
inline constexpr NamedLid kPidLidClipStart{kPsetidAppointment, 0x8235, PT_SYSTIME};
inline constexpr NamedLid kPidLidClipEnd{kPsetidAppointment, 0x8236, PT_SYSTIME};
inline constexpr NamedLid kPidLidConferencingCheck{kPsetidAppointment, 0x8240, PT_BOOLEAN};
inline constexpr NamedLid kPidLidConferencingType{kPsetidAppointment, 0x8241, PT_LONG};
inline constexpr NamedLid kPidLidDirectory{kPsetidAppointment, 0x8242, PT_UNICODE};
inline constexpr NamedLid kPidLidOrganizerAlias{kPsetidAppointment, 0x8243, PT_UNICODE};
inline constexpr NamedLid kPidLidNetShowUrl{kPsetidAppointment, 0x8248, PT_UNICODE};
inline constexpr NamedLid kPidLidAppointmentTimeZoneDefinitionStartDisplay{kPsetidAppointment, 0x825E, PT_BINARY};
inline constexpr NamedLid kPidLidAppointmentTimeZoneDefinitionEndDisplay{kPsetidAppointment, 0x825F, PT_BINARY};
// Written only for a series, whose later occurrences need the zone rule to keep their local time
// across daylight-saving changes.
inline constexpr NamedLid kPidLidAppointmentTimeZoneDefinitionRecur{kPsetidAppointment, 0x8260, PT_BINARY};
// PSETID_Meeting ([MS-OXOCAL] 2.2.1.13, 2.2.1.27).
inline constexpr NamedLid kPidLidGlobalObjectId{kPsetidMeeting, 0x0003, PT_BINARY};
// Repeats kPidLidRecurring in the meeting set. Its LID is only 0x0005 because LIDs need to be
// unique only within their own property set.
inline constexpr NamedLid kPidLidIsRecurring{kPsetidMeeting, 0x0005, PT_BOOLEAN};
// The same for all occurrences of a series, where kPidLidGlobalObjectId can also carry the date of
// a single one.
inline constexpr NamedLid kPidLidCleanGlobalObjectId{kPsetidMeeting, 0x0023, PT_BINARY};

// Reminders and common item fields, PSETID_Common ([MS-OXORMDR] 2.2.1, [MS-OXCMSG] 2.2.1).
inline constexpr NamedLid kPidLidReminderDelta{kPsetidCommon, 0x8501, PT_LONG};
inline constexpr NamedLid kPidLidReminderTime{kPsetidCommon, 0x8502, PT_SYSTIME};
inline constexpr NamedLid kPidLidReminderSet{kPsetidCommon, 0x8503, PT_BOOLEAN};
inline constexpr NamedLid kPidLidPrivate{kPsetidCommon, 0x8506, PT_BOOLEAN};
inline constexpr NamedLid kPidLidSideEffects{kPsetidCommon, 0x8510, PT_LONG};
// Shared by item types: SetAppointmentTimes and SetTaskDates both write this pair, each from its
// own start and end.
inline constexpr NamedLid kPidLidCommonStart{kPsetidCommon, 0x8516, PT_SYSTIME};
inline constexpr NamedLid kPidLidCommonEnd{kPsetidCommon, 0x8517, PT_SYSTIME};
inline constexpr NamedLid kPidLidTaskMode{kPsetidCommon, 0x8518, PT_LONG};
inline constexpr NamedLid kPidLidReminderSignalTime{kPsetidCommon, 0x8560, PT_SYSTIME};

// Tasks, PSETID_Task ([MS-OXOTASK] 2.2.2.2).
inline constexpr NamedLid kPidLidTaskStatus{kPsetidTask, 0x8101, PT_LONG};
// A fraction from 0.0 to 1.0, not a number up to 100: half done is 0.5.
inline constexpr NamedLid kPidLidPercentComplete{kPsetidTask, 0x8102, PT_DOUBLE};
inline constexpr NamedLid kPidLidTeamTask{kPsetidTask, 0x8103, PT_BOOLEAN};
inline constexpr NamedLid kPidLidTaskStartDate{kPsetidTask, 0x8104, PT_SYSTIME};
inline constexpr NamedLid kPidLidTaskDueDate{kPsetidTask, 0x8105, PT_SYSTIME};
// SetTaskCompleted writes this date and then the status, percentage and completion flag.
inline constexpr NamedLid kPidLidTaskDateCompleted{kPsetidTask, 0x810F, PT_SYSTIME};
inline constexpr NamedLid kPidLidTaskState{kPsetidTask, 0x8113, PT_LONG};
inline constexpr NamedLid kPidLidTaskRecurrence{kPsetidTask, 0x8116, PT_BINARY};
// True exactly when SetTaskStatus was given status 2, so set the status through that function
// instead of writing this flag directly.
inline constexpr NamedLid kPidLidTaskComplete{kPsetidTask, 0x811C, PT_BOOLEAN};
inline constexpr NamedLid kPidLidTaskOwner{kPsetidTask, 0x811F, PT_UNICODE};
// Says that kPidLidTaskRecurrence holds a pattern; SetTaskRecurrence writes both.
inline constexpr NamedLid kPidLidTaskFRecurring{kPsetidTask, 0x8126, PT_BOOLEAN};
inline constexpr NamedLid kPidLidTaskOwnership{kPsetidTask, 0x8129, PT_LONG};
inline constexpr NamedLid kPidLidTaskAcceptanceState{kPsetidTask, 0x812A, PT_LONG};

// Sticky notes, PSETID_Note ([MS-OXONOTE] 2.2.1).
inline constexpr NamedLid kPidLidNoteColor{kPsetidNote, 0x8B00, PT_LONG};  // 0 blue .. 4 white
// Width and height of the note window in pixels.
inline constexpr NamedLid kPidLidNoteWidth{kPsetidNote, 0x8B02, PT_LONG};
inline constexpr NamedLid kPidLidNoteHeight{kPsetidNote, 0x8B03, PT_LONG};
// Screen position of the note window in pixels, from the left edge here and from the top edge in
// the next property.
inline constexpr NamedLid kPidLidNoteX{kPsetidNote, 0x8B04, PT_LONG};
inline constexpr NamedLid kPidLidNoteY{kPsetidNote, 0x8B05, PT_LONG};

// PidNameKeywords: the categories, a string-named property of PS_PUBLIC_STRINGS, PT_MV_UNICODE.
NamedProp KeywordsProp();

// The type a well-known named property is written with, or nullopt for names not in this table.
std::optional<uint16_t> KnownNamedType(const NamedProp& prop);

}  // namespace korvale
