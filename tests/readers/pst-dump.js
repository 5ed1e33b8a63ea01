#!/usr/bin/env node
// Dumps what pst-extractor sees in a PST as JSON on stdout: the folder tree and, per item, the
// message, recipient, attachment and item-type fields the reader exposes. Anything the reader
// only logs (a skipped item, a contents table it could not parse) is collected in "problems",
// so a test sees it instead of a silently shorter listing.
'use strict';

const crypto = require('crypto');
const path = require('path');

const problems = [];
const notices = [];
// A message class the reader has no class for is read as a plain message; that is a notice, not a failure.
const note = (...args) => {
  const text = args.map(String).join(' ');
  (text.includes('unknown message type') ? notices : problems).push(text);
};
// The reader reports some failures through console and carries on; keep stdout for the JSON.
console.log = note;
console.error = note;
console.warn = note;

const { PSTFile } = require('pst-extractor');
const { RecurrencePattern } = require('pst-extractor/dist/RecurrencePattern.class');
const { OutlookProperties } = require('pst-extractor/dist/OutlookProperties');
const { PSTNodeInputStream } = require('pst-extractor/dist/PSTNodeInputStream.class');
const { PSTTableBC } = require('pst-extractor/dist/PSTTableBC.class');
const { PSTUtil } = require('pst-extractor/dist/PSTUtil.class');
const Long = require('long');

// pst-extractor stops one entry short in the name-to-id map's entry stream (its loop runs while x + 8 < length),
// so the last named property of every file would be invisible to it. While the map is read, the entry stream is
// handed over with its last entry repeated once more, which the loop then leaves out instead.
{
  const readMap = PSTFile.prototype.processNameToIDMap;
  const getData = PSTFile.prototype.getData;
  PSTFile.prototype.processNameToIDMap = function () {
    this.getData = function (item, local) {
      const data = getData.call(this, item, local);
      return item.entryType.toNumber() === 3 && data.length >= 8 ? Buffer.concat([data, data.subarray(data.length - 8)]) : data;
    };
    try {
      return readMap.call(this);
    } finally {
      delete this.getData;
    }
  };
}

const iso = (d) => (d instanceof Date && !isNaN(d) ? d.toISOString() : null);
const sha256 = (buf) => crypto.createHash('sha256').update(buf).digest('hex');

// The raw bytes of a property as the reader's table gives them (inline or from a subnode).
function rawValue(obj, id) {
  const item = obj.pstTableItems ? obj.pstTableItems.get(id) : undefined;
  if (!item) return null;
  if (!item.isExternalValueReference) return item.data;
  const sub = obj.localDescriptorItems ? obj.localDescriptorItems.get(item.entryValueReference) : undefined;
  if (!sub) throw new Error('property 0x' + id.toString(16) + ' refers to missing subnode ' + item.entryValueReference);
  return sub.getData();
}

// The id a named property of a known property set has in this file, or -1.
function namedId(file, lid, set) {
  return file.getNameToIdMapItem(lid, set);
}

// A named PT_LONG: the reader keeps 4-byte values in the table entry itself.
function namedInt(file, obj, lid, set) {
  const id = namedId(file, lid, set);
  const item = id === -1 || !obj.pstTableItems ? undefined : obj.pstTableItems.get(id);
  if (!item) return null;
  if (item.entryValueType !== 0x0003) throw new Error('property 0x' + id.toString(16) + ' has type ' + item.entryValueType + ', expected PT_LONG');
  return item.entryValueReference | 0;
}

// A multi-valued binary value: count, 32-bit offsets from the value's start, then the values
// ([MS-PST] 2.3.3.4.2).
function mvBinary(buf) {
  if (!buf || buf.length < 4) return [];
  const n = buf.readUInt32LE(0);
  if (4 + 4 * n > buf.length) throw new Error('multi-valued binary: ' + n + ' offsets do not fit in ' + buf.length + ' bytes');
  const out = [];
  for (let i = 0; i < n; i++) {
    const start = buf.readUInt32LE(4 + 4 * i);
    const end = i + 1 < n ? buf.readUInt32LE(4 + 4 * (i + 1)) : buf.length;
    if (start > end || end > buf.length) throw new Error('multi-valued binary: value ' + i + ' spans ' + start + '..' + end);
    out.push(buf.subarray(start, end));
  }
  return out;
}

// A one-off EntryID ([MS-OXCDATA] 2.2.5.1): display name, address type and address in UTF-16.
const kOneOffUid = '812b1fa4bea310199d6e00dd010f5402';
function oneOff(buf) {
  if (buf.length < 24 || buf.subarray(4, 20).toString('hex') !== kOneOffUid) return { entryId: buf.toString('hex') };
  const flags = buf.readUInt16LE(22);
  const unicode = (flags & 0x8000) !== 0;
  const strings = [];
  let at = 24;
  for (let k = 0; k < 3 && at < buf.length; k++) {
    let end = at;
    if (unicode) {
      while (end + 1 < buf.length && (buf[end] | buf[end + 1])) end += 2;
      strings.push(buf.subarray(at, end).toString('utf16le'));
      at = end + 2;
    } else {
      while (end < buf.length && buf[end]) end++;
      strings.push(buf.subarray(at, end).toString('latin1'));
      at = end + 1;
    }
  }
  return { name: strings[0], addressType: strings[1], address: strings[2] };
}

// A PT_UNICODE value the reader has no getter for (PidTagInternetReferences), or null.
function unicodeValue(obj, id) {
  const buf = rawValue(obj, id);
  return buf ? buf.toString('utf16le') : null;
}

// A FlatEntryList ([MS-OXCDATA] 2.3.3): count, total size, then each entry's size, its bytes and
// padding to a multiple of 4.
function flatEntryList(buf) {
  if (!buf || buf.length < 8) return [];
  const n = buf.readUInt32LE(0);
  const out = [];
  let at = 8;
  for (let i = 0; i < n; i++) {
    if (at + 4 > buf.length) throw new Error('flat entry list: entry ' + i + ' starts past the end');
    const size = buf.readUInt32LE(at);
    if (at + 4 + size > buf.length) throw new Error('flat entry list: entry ' + i + ' of ' + size + ' bytes does not fit');
    out.push(buf.subarray(at + 4, at + 4 + size));
    at += 4 + Math.ceil(size / 4) * 4;
  }
  return out;
}

// pst-extractor's own embeddedPSTMessage needs a descriptor node that attachments never get, so it
// always comes back empty; this follows the same path with the reader's own classes: the PT_OBJECT
// value names a subnode of the attachment ([MS-PST] 2.4.6.2.3), read as a property context with that
// subnode's own subnodes.
function embeddedMessage(file, parent, att) {
  const item = att.pstTableItems.get(0x3701);
  if (!item || item.entryValueType !== 0x000d) throw new Error('embedded attachment without a PT_OBJECT data value');
  const nid = item.data.readUInt32LE(0);
  const node = att.localDescriptorItems ? att.localDescriptorItems.get(nid) : undefined;
  if (!node) throw new Error('embedded message subnode ' + nid + ' is not among the attachment subnodes');
  const subnodes = node.subNodeOffsetIndexIdentifier > 0
    ? file.getPSTDescriptorItems(Long.fromNumber(node.subNodeOffsetIndexIdentifier)) : new Map();
  const table = new PSTTableBC(new PSTNodeInputStream(file, node));
  return PSTUtil.createAppropriatePSTMessageObject(file, parent.descriptorIndexNode, table, subnodes);
}

function attachmentBytes(att) {
  const stream = att.fileInputStream;
  if (!stream) return null;
  const buf = Buffer.alloc(stream.length.toNumber());
  stream.readCompletely(buf);
  return buf;
}

function keepRows(table) {
  if (!table || table.keptRows) return;
  const rows = table.getItems();
  const read = table.getItems.bind(table);
  table.keptRows = rows;
  table.getItems = (start, count) => (start === undefined ? rows : read(start, count));
}

function dumpItem(file, m) {
  const out = {
    messageClass: m.messageClass,
    subject: m.subject,
    senderName: m.senderName,
    senderAddress: m.senderEmailAddress,
    senderAddressType: m.senderAddrtype,
    displayTo: m.displayTo,
    displayCc: m.displayCC,
    displayBcc: m.displayBCC,
    body: m.body,
    bodyHtml: m.bodyHTML,
    isRead: m.isRead,
    clientSubmitTime: iso(m.clientSubmitTime),
    deliveryTime: iso(m.messageDeliveryTime),
    creationTime: iso(m.creationTime),
    importance: m.importance,
    inReplyTo: m.inReplyToId,
    references: unicodeValue(m, 0x1039),
    replyRecipientNames: m.replyRecipientNames,
    replyTo: flatEntryList(rawValue(m, 0x004f)).map(oneOff),
    recipients: [],
    attachments: [],
  };
  // getRecipient(i) and getAttachment(i) read every row of their table on each call, which makes a message with
  // a thousand recipients take minutes; the tables' rows are read once and kept.
  if (m.numberOfRecipients > 0) keepRows(m.recipientTable);
  if (m.numberOfAttachments > 0) keepRows(m.attachmentTable);
  for (let i = 0; i < m.numberOfRecipients; i++) {
    const r = m.getRecipient(i);
    out.recipients.push({
      name: r.displayName,
      address: r.emailAddress,
      smtpAddress: r.smtpAddress,
      addressType: r.addrType,
      type: r.recipientType,
    });
  }
  for (let i = 0; i < m.numberOfAttachments; i++) {
    const a = m.getAttachment(i);
    const entry = {
      method: a.attachMethod,
      filename: a.filename,
      longFilename: a.longFilename,
      displayName: a.displayName,
      mimeTag: a.mimeTag,
      size: a.filesize,
    };
    const embedded = a.attachMethod === 5 ? embeddedMessage(file, m, a) : null;
    if (embedded) {
      entry.embedded = dumpItem(file, embedded);
    } else {
      const bytes = attachmentBytes(a);
      if (bytes) {
        entry.length = bytes.length;
        entry.sha256 = sha256(bytes);
      }
    }
    out.attachments.push(entry);
  }
  const cls = m.messageClass || '';
  if (cls.startsWith('IPM.Appointment')) {
    out.appointment = {
      start: iso(m.startTime),
      end: iso(m.endTime),
      duration: m.duration,
      location: m.location,
      busyStatus: m.busyStatus,
      isRecurring: m.isRecurring,
      recurrenceType: m.recurrenceType,
      subType: m.subType,
    };
    const blob = m.recurrenceStructure;
    if (blob && blob.length) {
      // The reader's pattern parser takes the start and end dates from the end of the buffer, which
      // fits the task form only; the leading fields are common to both forms.
      const p = new RecurrencePattern(blob).toJSON();
      out.appointment.recurrence = {
        frequency: p.recurFrequency,
        patternType: p.patternType,
        period: p.period,
        patternTypeSpecific: p.patternTypeSpecific,
        endType: p.endType,
        occurrenceCount: p.occurrenceCount,
      };
    }
  } else if (cls.startsWith('IPM.Task')) {
    out.task = {
      status: m.taskStatus,
      percentComplete: m.percentComplete,
      complete: m.isTaskComplete,
      start: iso(m.taskStartDate),
      due: iso(m.taskDueDate),
      completed: iso(m.taskDateCompleted),
      isRecurring: m.isTaskRecurring,
    };
    const p = m.isTaskRecurring ? m.taskRecurrencePattern : null;
    if (p) {
      const j = p.toJSON();
      out.task.recurrence = {
        frequency: j.recurFrequency,
        period: j.period,
        endType: j.endType,
        occurrenceCount: j.occurrenceCount,
        startDate: iso(j.startDate),
        endDate: iso(j.endDate),
      };
    }
  } else if (cls.startsWith('IPM.Contact')) {
    out.contact = {
      givenName: m.givenName,
      surname: m.surname,
      companyName: m.companyName,
      fileUnder: m.fileUnder,
      businessPhone: m.businessTelephoneNumber,
      homePhone: m.homeTelephoneNumber,
      mobilePhone: m.mobileTelephoneNumber,
      birthday: iso(m.birthday),
      // The reader's email2AddressType getter reads the display name, so the named properties are read by id
      // (PidLidEmail1DisplayName 0x8080, AddressType +2, EmailAddress +3, OriginalDisplayName +4; Email2 and 3 at
      // 0x8090 and 0x80A0).
      emails: [0x8080, 0x8090, 0x80a0].map((lid) => ({
        displayName: m.getNamedStringItem(lid),
        addressType: m.getNamedStringItem(lid + 2),
        address: m.getNamedStringItem(lid + 3),
        originalDisplayName: m.getNamedStringItem(lid + 4),
      })),
    };
  } else if (cls.startsWith('IPM.DistList')) {
    const id = namedId(file, 0x8055, OutlookProperties.PSETID_Address);
    const nameId = namedId(file, 0x8053, OutlookProperties.PSETID_Address);
    const members = id === -1 ? [] : mvBinary(rawValue(m, id));
    out.distList = {
      name: nameId === -1 ? null : m.getStringItem(nameId),
      members: members.map(oneOff),
    };
  } else if (cls.startsWith('IPM.StickyNote')) {
    out.note = {
      color: namedInt(file, m, 0x8b00, PSTFile.PSETID_Note),
      width: namedInt(file, m, 0x8b02, PSTFile.PSETID_Note),
      height: namedInt(file, m, 0x8b03, PSTFile.PSETID_Note),
    };
  }
  return out;
}

function dumpFolder(file, folder) {
  const out = {
    name: folder.displayName,
    containerClass: folder.containerClass,
    contentCount: folder.contentCount,
    unreadCount: folder.unreadCount,
    items: [],
    folders: [],
  };
  if (folder.contentCount > 0) {
    folder.initEmailsTable();
    if (folder.fallbackEmailsTable) problems.push('folder "' + folder.displayName + '": contents table unreadable, fell back to the node tree');
    for (let m = folder.getNextChild(); m; m = folder.getNextChild()) out.items.push(dumpItem(file, m));
  }
  if (folder.hasSubfolders) for (const sub of folder.getSubFolders()) out.folders.push(dumpFolder(file, sub));
  return out;
}

function main() {
  const file = new PSTFile(path.resolve(process.argv[2]));
  const result = {
    fileType: file.pstFileType,
    encryption: file.encryptionType,
    storeName: file.getMessageStore().displayName,
    root: dumpFolder(file, file.getRootFolder()),
    problems,
    notices,
  };
  process.stdout.write(JSON.stringify(result));
}

try {
  main();
} catch (err) {
  process.stderr.write('pst-extractor failed: ' + (err && err.stack ? err.stack : err) + '\n');
  if (problems.length) process.stderr.write(problems.join('\n') + '\n');
  process.exit(1);
}
