// The match viewer: unpacks the page's inline data and draws tick T from the
// recorded positions, with the window's look. Nothing is simulated here and
// nothing is fetched: the page works from disk.
(() => {
  'use strict';

  const TICK_MS = 50;            // real time: one tick of 0.05 s per 50 ms
  const POST_W = 10, POST_H = 12; // the goal post holders' size in the window
  const MENU_COLOUR = '#f0f0f0';  // the centre markings' colour
  const TWO_PI = 2 * Math.PI;

  const viewer = { ready: false, error: null };
  window.vfootViewer = viewer;
  const $ = (id) => document.getElementById(id);

  // The page's words in its language (the page writer puts them in); %1 ...
  // stand for the values filled in.
  let texts = {};
  try { texts = JSON.parse($('match-texts').textContent); } catch (e) { /* the keys then show */ }
  const say = (key, ...values) =>
    (texts[key] ?? key).replace(/%([1-9])/g, (whole, n) => (n <= values.length ? String(values[n - 1]) : whole));
  for (const [attribute, set] of [['data-text', (e, t) => { e.textContent = t; }],
    ['data-title', (e, t) => { e.title = t; }], ['data-label', (e, t) => { e.setAttribute('aria-label', t); }]]) {
    for (const e of document.querySelectorAll(`[${attribute}]`)) set(e, say(e.getAttribute(attribute)));
  }

  function fail(error) {
    viewer.error = String(error && error.message || error);
    const box = $('load-error');
    box.textContent = say('loadError', viewer.error);
    box.hidden = false;
    console.error(error);
  }

  async function inflate(base64) {
    let bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(base64.trim());
    } else {
      const text = atob(base64.trim());
      bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    }
    // Written whole and read chunk by chunk: twice as fast here as piping a
    // Blob's stream into a Response.
    const inflater = new DecompressionStream('deflate');
    const writer = inflater.writable.getWriter();
    writer.write(bytes);
    writer.close();
    const reader = inflater.readable.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
    }
    const out = new Uint8Array(size);
    for (let i = 0, at = 0; i < chunks.length; at += chunks[i].length, ++i) out.set(chunks[i], at);
    return out;
  }

  // The per-tick columns, each body's F values one after the other: x, y
  // (int16, read back with their sign) and heading steps (uint16), delta
  // coded modulo 2^16 with a whole value every `spacing` frames. Value c,t
  // is its keyframe plus the differences up to t, summed when asked.
  function columnsOf(bytes, F, B, spacing) {
    const column = new Uint16Array(bytes.buffer, bytes.byteOffset, 3 * B * F);
    return (c, t) => {
      const to = c * F + t;
      let k = to - t % spacing, v = column[k];
      while (k < to) v += column[++k];
      return v & 0xffff;
    };
  }

  // Label and caption changes: frame numbers ascending, so a tick's value
  // is the last change at or before it.
  function unpackChanges(bytes, at, B) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const labels = Array.from({ length: B }, () => ({ frames: [], texts: [] }));
    let n = view.getUint32(at, true); at += 4;
    for (let k = 0; k < n; ++k, at += 10) {
      const body = labels[view.getUint8(at + 4)];
      body.frames.push(view.getUint32(at, true));
      body.texts.push(at + 5);  // where its five bytes start
    }
    const captions = { frames: [], values: [] };
    n = view.getUint32(at, true); at += 4;
    for (let k = 0; k < n; ++k, at += 18) {
      captions.frames.push(view.getUint32(at, true));
      captions.values.push({
        minutes: view.getInt16(at + 4, true), seconds: view.getInt16(at + 6, true),
        half: view.getInt16(at + 8, true),
        goalsRight: view.getInt32(at + 10, true), goalsLeft: view.getInt32(at + 14, true),
      });
    }
    return { labels, captions };
  }

  // Index of the last entry of the ascending `frames` that is <= t.
  function lastAtOrBefore(frames, t) {
    let lo = 0, hi = frames.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (frames[mid] <= t) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  // A bitmap with colour-key transparency: pixels of the colour of its own
  // bottom-left pixel are not drawn.
  function keyed(image) {
    const canvas = document.createElement('canvas');
    canvas.width = image.width; canvas.height = image.height;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height);
    const d = pixels.data, key = (canvas.height - 1) * canvas.width * 4;
    const r = d[key], g = d[key + 1], b = d[key + 2];
    for (let p = 0; p < d.length; p += 4) {
      if (d[p] === r && d[p + 1] === g && d[p + 2] === b) d[p + 3] = 0;
    }
    ctx.putImageData(pixels, 0, 0);
    return canvas;
  }

  async function loadBitmaps(header, bytes) {
    const images = {};
    await Promise.all(Object.entries(header.assets).map(async ([name, [at, size]]) => {
      const blob = new Blob([bytes.subarray(at, at + size)], { type: 'image/bmp' });
      images[name] = await createImageBitmap(blob);
    }));
    return images;
  }

  function clockCaption(c) {
    if (c.half === 3) return say('matchOver');
    return c.minutes + ':' + (c.seconds < 10 ? '0' : '') + c.seconds + ' (' + c.half + ')';
  }

  async function open() {
    const started = performance.now(), timings = {};
    const lap = (name) => { timings[name] = performance.now() - started; };
    const header = JSON.parse($('match-header').textContent);
    // The bitmaps first (a small part), then they are decoded off this
    // thread while the frames unpack.
    const imagesReady = loadBitmaps(header, await inflate($('match-bitmaps').textContent));
    imagesReady.catch(() => {});  // its failure is reported where it is awaited
    const bytes = await inflate($('match-data').textContent);
    lap('inflated');
    const F = header.frames, B = header.bodies;
    const valueAt = columnsOf(bytes, F, B, header.keyframeSpacing);
    const { labels, captions } = unpackChanges(bytes, 3 * B * F * 2, B);
    lap('unpacked');
    const images = await imagesReady;
    lap('bitmaps');
    const unit = Math.pow(2, -header.positionBits);
    const goals = header.goals;

    // The view as the window sizes it, and its fixed picture: the field
    // bitmap with the centre line and circle painted once.
    const trunc = Math.trunc;
    const W = trunc(2 * header.halfLength), H = trunc(header.width), g = header.viewGoalWidth;
    const canvas = $('field');
    canvas.width = W; canvas.height = H;
    const ctx = canvas.getContext('2d');
    const field = document.createElement('canvas');
    field.width = W; field.height = H;
    const f = field.getContext('2d');
    f.drawImage(images['field.bmp'], 0, 0);
    f.strokeStyle = MENU_COLOUR; f.lineWidth = 8; f.lineCap = 'round';
    const hl = trunc(header.halfLength);
    f.beginPath(); f.moveTo(hl, 0); f.lineTo(hl, H); f.stroke();
    const l = trunc(header.halfLength - g * 0.5), t = trunc(header.width * 0.5 - g * 0.5);
    const r = trunc(header.halfLength + g * 0.5), b = trunc(header.width * 0.5 + g * 0.5);
    f.beginPath(); f.ellipse((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 0, TWO_PI); f.stroke();
    // Text sits on the field's own colour, white or black by its brightness.
    const probe = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    probe.drawImage(field, -1, -1);
    const [cr, cg, cb] = probe.getImageData(0, 0, 1, 1).data;
    const textBack = `rgb(${cr},${cg},${cb})`;
    const textColour = cr + cg + cb <= 350 ? '#fff' : '#000';

    const gatesLeft = keyed(images['gates_l.bmp']), gatesRight = keyed(images['gates_r.bmp']);
    const spriteOf = {};
    const sprites = header.sprites.map((name) => (spriteOf[name] ||= keyed(images[name])));
    const half = header.pixelRadius.map((pr) => pr + 1);

    // Where body i stands at tick t; drawing asks for the label only when it
    // is shown (it costs a search), the script API always.
    const place = (t, i) => ({
      x: ((valueAt(i, t) << 16) >> 16) * unit,
      y: ((valueAt(B + i, t) << 16) >> 16) * unit,
      // (0, 2pi] as the published block has it: a whole turn, not 0.
      heading: (valueAt(2 * B + i, t) || 65536) * TWO_PI / 65536,
    });
    const labelAt = (t, i) => {
      const label = labels[i];
      return label.frames.length ? text5(label.texts[lastAtOrBefore(label.frames, t)]) : '';
    };
    const at = (t, i) => ({ ...place(t, i), label: labelAt(t, i) });
    const text5 = (p) => String.fromCharCode(bytes[p], bytes[p + 1], bytes[p + 2], bytes[p + 3], bytes[p + 4]);
    const captionAt = (t) => captions.values[lastAtOrBefore(captions.frames, t)];

    let tick = 0, labelMode = 0, speed = 1, playing = false, playFrom = 0, playStart = 0;

    function draw() {
      ctx.drawImage(field, 0, 0);
      const h = trunc(H / 2);
      const upper = trunc(h - g * 0.5 - POST_H), lower = trunc(h + g * 0.5);
      ctx.drawImage(gatesLeft, 0, upper); ctx.drawImage(gatesLeft, 0, lower);
      ctx.drawImage(gatesRight, W - POST_W, upper); ctx.drawImage(gatesRight, W - POST_W, lower);
      ctx.font = '11px sans-serif'; ctx.textBaseline = 'top';
      for (let i = 0; i < B; ++i) {
        const body = place(tick, i);
        const vx = trunc(header.halfSpan + body.x), vy = trunc(header.height - body.y);
        const s = half[i];
        ctx.drawImage(sprites[i], trunc(vx - s), trunc(vy - s));
        if (i !== 0) {
          const x1 = trunc((vx - 1) + Math.cos(body.heading) * (s - 1));
          const y1 = trunc((vy - 1) - Math.sin(body.heading) * (s - 1));
          ctx.strokeStyle = '#000'; ctx.lineWidth = 1; ctx.lineCap = 'butt';
          ctx.beginPath(); ctx.moveTo(vx - 1 + 0.5, vy - 1 + 0.5); ctx.lineTo(x1 + 0.5, y1 + 0.5); ctx.stroke();
        }
        const text = labelMode === 1 ? (i !== 0 ? String(i) : '') : labelMode === 2 ? labelAt(tick, i) : '';
        if (text) {
          ctx.fillStyle = textBack;
          ctx.fillRect(vx, vy, Math.ceil(ctx.measureText(text).width), 13);
          ctx.fillStyle = textColour;
          ctx.fillText(text, vx, vy);
        }
      }
      const c = captionAt(tick);
      $('clock').textContent = clockCaption(c);
      $('score').textContent = c.goalsRight + ':' + c.goalsLeft;
      $('position').value = String(tick);
      $('tick-caption').textContent = say('tickOf', tick, F - 1);
    }

    function seek(t) {
      tick = Math.max(0, Math.min(F - 1, Math.trunc(Number(t) || 0)));
      if (playing) { playFrom = tick; playStart = performance.now(); }
      draw();
      return tick;
    }

    function loop(now) {
      if (!playing) return;
      const target = playFrom + Math.floor((now - playStart) * speed / TICK_MS);
      if (target >= F - 1) { seek(F - 1); pause(); return; }
      if (target !== tick) { tick = target; draw(); }
      requestAnimationFrame(loop);
    }

    function play() {
      if (playing) return;
      if (tick >= F - 1) tick = 0;
      playing = true; playFrom = tick; playStart = performance.now();
      $('play').textContent = say('pause');
      draw();
      requestAnimationFrame(loop);
    }
    function pause() {
      playing = false;
      $('play').textContent = say('play');
    }
    const toggle = () => (playing ? pause() : play());
    // A goal jump shows the ball at the line: the frame before the goal's
    // own, which already shows the kickoff.
    const moments = goals.map((x) => x.tick - 1);
    const nextGoal = () => { const n = moments.find((t) => t > tick); return n !== undefined ? seek(n) : tick; };
    const prevGoal = () => {
      const p = moments.filter((t) => t < tick).pop();
      return p !== undefined ? seek(p) : tick;
    };
    function setSpeed(x) {
      if (playing) { playFrom = tick; playStart = performance.now(); }
      speed = Math.max(1, Math.min(50, Number(x) || 1));
      $('speed').value = String(speed);
    }
    function setLabelMode(m) {
      labelMode = [0, 1, 2].includes(Number(m)) ? Number(m) : 0;
      $('label-mode').value = String(labelMode);
      draw();
    }

    // The page around the view: title, team legend (colour and words), goal marks.
    document.title = header.teams[0] + ' – ' + header.teams[1];
    $('title').textContent = document.title;
    if (header.shownTo !== null && header.shownTo !== undefined) {
      $('shown-to').textContent = say('shownTo', header.shownTo);
      $('shown-to').hidden = false;
    }
    const robots = B - 1, firstHalf = Math.trunc(robots / 2);
    [[say('red'), '#d00000', 1, firstHalf], [say('blue'), '#0030d0', firstHalf + 1, robots]].forEach(
      ([colour, rgb, from, to], k) => {
        const li = document.createElement('li');
        const swatch = document.createElement('span');
        swatch.className = 'swatch'; swatch.style.background = rgb;
        li.append(swatch, say('team', k + 1, colour, from, to, header.teams[k]));
        $('teams').append(li);
      });
    const slider = $('position');
    slider.max = String(F - 1);
    slider.addEventListener('input', () => seek(slider.value));
    document.querySelector('.timeline').style.width = W + 'px';
    for (const goal of goals) {
      const c = captionAt(goal.tick);
      const mark = document.createElement('button');
      mark.type = 'button'; mark.tabIndex = -1;
      mark.style.left = (F > 1 ? goal.tick / (F - 1) * 100 : 0) + '%';
      mark.title = say('goalMark', c.goalsRight, c.goalsLeft, goal.tick);
      mark.setAttribute('aria-label', mark.title);
      mark.addEventListener('click', () => seek(goal.tick - 1));
      $('goal-marks').append(mark);
    }
    $('play').addEventListener('click', toggle);
    $('step-back').addEventListener('click', () => seek(tick - 1));
    $('step-forward').addEventListener('click', () => seek(tick + 1));
    $('prev-goal').addEventListener('click', prevGoal);
    $('next-goal').addEventListener('click', nextGoal);
    $('speed').addEventListener('change', (e) => setSpeed(e.target.value));
    $('label-mode').addEventListener('change', (e) => setLabelMode(e.target.value));

    const keys = {
      ' ': toggle, ArrowLeft: () => seek(tick - 1), ArrowRight: () => seek(tick + 1),
      ArrowUp: nextGoal, ArrowDown: prevGoal, PageUp: nextGoal, PageDown: prevGoal,
      Home: () => seek(0), End: () => seek(F - 1),
    };
    document.addEventListener('keydown', (e) => {
      // A list keeps its own arrow keys.
      if (e.target instanceof HTMLSelectElement || e.altKey || e.ctrlKey || e.metaKey) return;
      const action = keys[e.key];
      if (!action) return;
      e.preventDefault();
      action();
    });
    // A focused button would also take the space as a click.
    document.addEventListener('keyup', (e) => { if (e.key === ' ') e.preventDefault(); });

    Object.assign(viewer, {
      frames: F, bodies: B, positionBits: header.positionBits, goals: goals.map((x) => x.tick),
      body: (t, i) => at(t, i),
      state: () => ({
        tick, playing, speed, labelMode,
        clock: $('clock').textContent, score: $('score').textContent,
        bodies: Array.from({ length: B }, (_, i) => at(tick, i)),
      }),
      seek, play, pause, toggle, nextGoal, prevGoal, setSpeed, setLabelMode,
      step: (d) => seek(tick + (Number(d) || 0)),
    });
    $('viewer').hidden = false;
    draw();
    lap('drawn');
    // From the start of navigation to the first drawn frame, and the steps
    // of unpacking measured from the start of the script.
    viewer.openMs = performance.now();
    viewer.timings = timings;
    viewer.ready = true;
    document.dispatchEvent(new Event('vfoot-viewer-ready'));
  }

  open().catch(fail);
})();
