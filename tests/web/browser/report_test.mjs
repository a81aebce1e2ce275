// The tournament report in a real headless Chromium, opened from disk and
// from a plain static web server: its tables are standings.csv and
// head_to_head.csv, every link resolves, and a match page it links plays.
//   node report_test.mjs CHROMIUM OUTDIR
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch } from './chromium.mjs';
import { checks } from './checks.mjs';

const [chromium, outDir] = process.argv.slice(2);
const root = resolve(outDir);
const { check, finish } = checks();

const csv = (name) => readFileSync(join(root, name), 'utf8').trim().split('\n').map((line) => line.split(','));
const records = (name) => {
  const [header, ...rows] = csv(name);
  return rows.map((row) => Object.fromEntries(header.map((h, k) => [h, row[k]])));
};

// Every table of the page as rows of cell texts, keyed by its header row.
const TABLES = `[...document.querySelectorAll('table')].map((t) =>
  [...t.rows].map((r) => [...r.cells].map((c) => c.textContent.trim())))`;
const table = (tables, firstHeaders) => tables.find((t) => firstHeaders.every((h, k) => t[0][k] === h));
const LINKS = `[...document.querySelectorAll('a[href]')].map((a) => a.href)`;

// Serves `root` as any static web server would: files by path, nothing else.
function serve() {
  const types = { '.html': 'text/html; charset=utf-8', '.csv': 'text/csv', '.json': 'application/json' };
  const server = createServer((req, res) => {
    const path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!path.startsWith(root) || !existsSync(path) || !path.includes('.')) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

const browser = await launch(chromium);
const server = await serve();
const site = `http://127.0.0.1:${server.address().port}/`;
try {
  await browser.open(pathToFileURL(join(root, 'report.html')).href);
  const tables = await browser.eval(TABLES);

  await check('the standings table is standings.csv', () => {
    const shown = table(tables, ['#', 'entrant']);
    const results = table(tables, ['match', 'team 1', 'team 2']);
    const names = new Set(records('standings.csv').map((r) => r.name));
    for (const row of results.slice(1)) assert.ok(names.has(row[1]) && names.has(row[2]), row.join(' '));
    assert.ok(shown, 'no standings table');
    const rows = records('standings.csv');
    assert.equal(shown.length - 1, rows.length);
    const at = Object.fromEntries(shown[0].map((h, k) => [h, k]));
    rows.forEach((want, k) => {
      const got = shown[k + 1];
      assert.equal(got[at['#']], String(k + 1));
      assert.equal(got[at.entrant], want.name);
      for (const key of ['played', 'won', 'drawn', 'lost', 'points']) assert.equal(got[at[key]], want[key], `${want.name} ${key}`);
      assert.equal(got[at.goals], `${want.goals_for}:${want.goals_against}`);
      assert.equal(Number(got[at.rating]), Number(want.rating));
      assert.deepEqual(got[at['95 % interval']].split(' to ').map(Number), [Number(want.rating_low), Number(want.rating_high)]);
      assert.equal(got[at['agent faults']], want.agent_faults);
    });
  });

  await check('the head-to-head table is head_to_head.csv', () => {
    const shown = table(tables, ['won-drawn-lost, goals']);
    assert.ok(shown, 'no head-to-head table');
    const names = shown[0].slice(1);
    const pairs = records('head_to_head.csv');
    assert.ok(pairs.length > 0);
    for (const p of pairs) {
      const cell = shown[1 + names.indexOf(p.name)][1 + names.indexOf(p.opponent)];
      assert.equal(cell, `${p.won}-${p.drawn}-${p.lost}, ${p.goals_for}:${p.goals_against}`, `${p.name} against ${p.opponent}`);
    }
  });

  await check('every link of every page resolves, from disk and from a static server', async () => {
    // Walks the site from the report: entrant pages, match pages, and back.
    const base = pathToFileURL(root).href + '/';
    const seen = new Set([base + 'report.html']), queue = [...seen];
    let pages = 0;
    while (queue.length) {
      const page = queue.shift();
      await browser.open(page);
      for (const link of await browser.eval(LINKS)) {
        assert.ok(link.startsWith(base), `${page} links ${link}, outside the folder`);
        assert.ok(existsSync(fileURLToPath(link)), `${page} links ${link}, which is missing`);
        const served = await fetch(site + link.slice(base.length));
        assert.equal(served.status, 200, `${link} over http`);
        if (link.endsWith('.html') && !seen.has(link)) {
          seen.add(link);
          queue.push(link);
        }
      }
      ++pages;
    }
    const names = records('standings.csv').map((r) => r.name);
    const matches = records('head_to_head.csv').reduce((n, p) => n + Number(p.played), 0) / 2;
    // The report, one page per entrant, one per match.
    assert.equal(pages, 1 + names.length + matches);
  });

  await check('each entrant\'s page lists its matches', async () => {
    for (const row of records('standings.csv')) {
      await browser.open(pathToFileURL(join(root, 'entrants', row.name + '.html')).href);
      const shown = table(await browser.eval(TABLES), ['match', 'side', 'opponent']);
      assert.equal(shown.length - 1, Number(row.played), row.name);
      const won = shown.filter((r) => r[5] === 'won').length;
      assert.equal(won, Number(row.won), `${row.name} won`);
    }
  });

  await check('a linked match page plays when the report is served over http', async () => {
    await browser.open(site + 'report.html');
    const first = await browser.eval(`document.querySelector('a[href^="viewer/"]').href`);
    const opened = browser.event('Page.loadEventFired');
    await browser.eval(`document.querySelector('a[href^="viewer/"]').click()`);
    await opened;
    assert.equal(await browser.eval('location.href'), first);
    const ready = await browser.eval(`new Promise((done) => {
      const v = window.vfootViewer;
      if (v && (v.ready || v.error)) return done(v.error || 'ready');
      document.addEventListener('vfoot-viewer-ready', () => done('ready'));
      setTimeout(() => done('not ready'), 10000);
    })`);
    assert.equal(ready, 'ready');
    const s = await browser.eval('(vfootViewer.seek(vfootViewer.frames - 1), vfootViewer.state())');
    assert.ok(s.tick > 0);
    assert.match(s.score, /^\d+:\d+$/);
  });

  await check('no console errors', () => {
    // A browser asks a web server for /favicon.ico by itself; the report has none.
    const errors = browser.errors.filter((e) => !/ 404 .*\/favicon\.ico$/.test(e));
    assert.deepEqual(errors, [], errors.join('\n'));
  });
} finally {
  await browser.close();
  server.close();
}
finish();
