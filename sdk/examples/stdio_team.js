#!/usr/bin/env node
// A team as a Node program speaking the agent protocol's text form on
// standard input and output (docs/agent-protocol.md):
//
//   vfoot-match --team2 'js=/usr/bin/node sdk/examples/stdio_team.js'
//
// Each step brings one request (a "tick" line, "limits", "field", a "body"
// line per body, "end"); the program answers "tick N", a "robot" line per
// robot asked, "end". Policy: every robot gets behind the ball on the line
// to the opponent goal and pushes; the first one keeps goal.
"use strict";
const readline = require("readline");

process.stdout.write("vfoot-agent 1 text\n");

let request = null;

function drive(me, x, y, speed, limits) {
  const [maxSpeed, maxAccel, maxBrake, maxTurn] = limits;
  let err = Math.atan2(y - me.y, x - me.x) - me.heading;
  err -= 2 * Math.PI * Math.round(err / (2 * Math.PI));
  const want = Math.abs(err) > Math.PI / 3 ? 0 : speed * maxSpeed;
  const turn = Math.max(-maxTurn, Math.min(maxTurn, err));
  const accel = Math.max(-maxBrake, Math.min(maxAccel, want - me.speed));
  return [turn, accel];
}

function steer(number, r) {
  const [minX, , maxX, maxY, goalMinY, goalMaxY] = r.field;
  const k = (r.bodies.length - 1) / 2, first = number <= k ? 1 : k + 1;
  const goalX = number <= k ? maxX : minX, mid = maxY / 2;
  const ball = r.bodies[0], me = r.bodies[number], reach = ball.radius + me.radius;
  if (number === first && k > 1) {  // keeper: in front of its own goal, level with the ball
    const ownX = goalX === maxX ? minX + 20 : maxX - 20;
    const y = Math.max(goalMinY, Math.min(goalMaxY, ball.y));
    return [...drive(me, ownX, y, Math.abs(me.y - y) > 3 ? 0.5 : 0, r.limits), "Keep"];
  }
  const n = Math.hypot(goalX - ball.x, mid - ball.y) + 1e-9;
  const ux = (goalX - ball.x) / n, uy = (mid - ball.y) / n;
  const rx = me.x - ball.x, ry = me.y - ball.y;
  if (rx * ux + ry * uy < -0.5 * reach && Math.abs(ux * ry - uy * rx) < 0.3 * reach) {
    return [...drive(me, ball.x + ux * reach, ball.y + uy * reach, 1, r.limits), "Push"];
  }
  return [...drive(me, ball.x - ux * (reach + 6), ball.y - uy * (reach + 6), 0.6, r.limits), "Go"];
}

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const w = line.split(" ");
  if (w[0] === "tick") {
    request = { tick: w[1], robots: w.slice(w.indexOf("robots") + 1).map(Number), bodies: [] };
  } else if (w[0] === "limits" || w[0] === "field") {
    request[w[0]] = w.slice(1).map(Number);
  } else if (w[0] === "body") {
    const [x, y, speed, heading, mass, radius] = w.slice(2, 8).map(Number);
    request.bodies.push({ x, y, speed, heading, mass, radius });
  } else if (w[0] === "end") {
    const lines = [`tick ${request.tick}`];
    for (const number of request.robots) lines.push(`robot ${number} ${steer(number, request).join(" ")}`);
    process.stdout.write(lines.join("\n") + "\nend\n");
  }
});
