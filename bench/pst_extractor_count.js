// Hand-run: counts the mails of every folder of a PST with the npm reader pst-extractor (installed in
// tests/readers by scripts/deps.sh) and prints body length and attachment name, size and MD5 of the
// bench_pst mails named on the command line.   node bench/pst_extractor_count.js FILE.pst [N...]
const { PSTFile } = require(require('path').join(__dirname, '..', 'tests', 'readers', 'node_modules', 'pst-extractor'));
const crypto = require('crypto');
if (!process.argv[2]) {
  console.error('usage: node bench/pst_extractor_count.js FILE.pst [N...]');
  process.exit(2);
}
const wanted = new Set(process.argv.slice(3).map(Number));
const pst = new PSTFile(process.argv[2]);
let total = 0;
function walk(folder, depth) {
  if (folder.contentCount > 0) {
    let n = 0;
    let m = folder.getNextChild();
    while (m != null) {
      n++;
      const match = /^Benchmark message (\d+)$/.exec(m.subject || '');
      if (match && wanted.has(Number(match[1]))) {
        const parts = [];
        for (let i = 0; i < m.numberOfAttachments; i++) {
          const a = m.getAttachment(i);
          const s = a.fileInputStream;
          const buf = Buffer.alloc(a.filesize);
          s.readCompletely(buf);
          parts.push((a.longFilename || a.filename) + ':' + a.filesize + ':' + crypto.createHash('md5').update(buf).digest('hex'));
        }
        console.log(`  ${m.subject}: body ${m.body.length} chars, attachments ${parts.join(', ')}`);
      }
      m = folder.getNextChild();
    }
    console.log(`${'  '.repeat(depth)}${folder.displayName}: ${n} items`);
    total += n;
  }
  if (folder.hasSubfolders) for (const f of folder.getSubFolders()) walk(f, depth + 1);
}
walk(pst.getRootFolder(), 0);
console.log(`total ${total}`);
