"""Example team in Python: the policy of example_team.c, move for move.

Save as agent.py (or give this file as a team): act(view, robot) steers one
robot. Team 1 attacks the right goal, team 2 the left one; a robot knows its
team from its number. Roles, worked out afresh at every call:
  keeper   the team's first robot: in front of its goal, on the line from
           the goal centre to the ball
  striker  the field player best placed behind the ball: pushes it toward
           the open part of the opponent goal
  others   a defender between ball and own goal, a forward ahead of the
           ball, the rest in support lanes behind it
"""
from math import atan2, cos, pi, remainder, sqrt


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def unit(x, y):
    n = sqrt(x * x + y * y)
    return (x * (1.0 / n), y * (1.0 / n)) if n > 1e-9 else (1.0, 0.0)


def drive(v, me, tx, ty, arrive):
    """Turns toward (tx, ty) and drives there, arriving with speed `arrive`."""
    dx, dy = tx - v.x(me), ty - v.y(me)
    err = remainder(atan2(dy, dx) - v.heading(me), 2 * pi)
    want = sqrt(arrive * arrive + 2.0 * v.max_brake() * sqrt(dx * dx + dy * dy))
    want = 0.0 if abs(err) > pi / 3 else min(want, v.max_speed()) * cos(err)
    return (clamp(err, -v.max_turn(), v.max_turn()),
            clamp(want - v.speed(me), -v.max_brake(), v.max_accel()))


def segment_distance(qx, qy, ax, ay, bx, by):
    abx, aby = bx - ax, by - ay
    t = clamp(((qx - ax) * abx + (qy - ay) * aby) / ((abx * abx + aby * aby) + 1e-9), 0.0, 1.0)
    dx, dy = qx - (ax + abx * t), qy - (ay + aby * t)
    return sqrt(dx * dx + dy * dy)


def act(v, me):
    robots = v.robot_count()
    k = robots // 2
    first, side = (1, 1.0) if me <= k else (k + 1, -1.0)
    bx, by = v.x(0), v.y(0)
    own_x = v.field_min_x() if side > 0 else v.field_max_x()
    goal_x = v.field_max_x() if side > 0 else v.field_min_x()
    mid_y = v.field_max_y() / 2
    ux, uy = unit(goal_x - bx, mid_y - by)
    reach = v.radius(0) + v.radius(me)

    if me == first and k > 1:  # keeper
        out, d = v.radius(me) + 8, abs(bx - own_x)
        y = mid_y + (by - mid_y) * (out / d if d > out else 1.0)
        v.set_label(me, "Keep ")
        return drive(v, me, own_x + side * out, clamp(y, v.goal_min_y(), v.goal_max_y()), 0.0)

    def cost(i):  # how far robot i is from taking the ball toward the goal
        x, y = v.x(i) - (bx - ux * (reach + 4)), v.y(i) - (by - uy * (reach + 4))
        return sqrt(x * x + y * y) + (60 if (v.x(i) - bx) * ux + (v.y(i) - by) * uy > 0 else 0)

    striker, best = -1, 0
    for i in range(first + (k > 1), first + k):
        c = cost(i)
        if striker < 0 or c < best:
            striker, best = i, c

    if me == striker:
        v.set_label(me, "Strik")
        lo, hi = v.goal_min_y() + 12, v.goal_max_y() - 12
        aim, clear = (goal_x, mid_y), -1  # the clearest point of the goal mouth
        for s in range(5):
            ax, ay = goal_x, lo + (hi - lo) * s / 4
            c = min([1e9] + [segment_distance(v.x(i), v.y(i), bx, by, ax, ay) for i in range(1, robots + 1) if i != me])
            if c > clear + 1:
                aim, clear = (ax, ay), c
        ux, uy = unit(aim[0] - bx, aim[1] - by)
        nx, ny = -uy, ux
        rx, ry = v.x(me) - bx, v.y(me) - by
        along, across = rx * ux + ry * uy, ux * ry - uy * rx
        if along < -0.5 * reach and abs(across) < 0.15 * reach:  # push, steering back onto the line
            return drive(v, me, (bx + ux * reach) - nx * (3 * across), (by + uy * reach) - ny * (3 * across),
                         v.max_speed())
        if along > -reach:  # go round the ball on the side we are on
            r = 2 * reach if across >= 0 else -2 * reach
            return drive(v, me, (bx - ux * (reach + 8)) + nx * r, (by - uy * (reach + 8)) + ny * r, 0.1)
        return drive(v, me, bx - ux * (reach + 4), by - uy * (reach + 4), 0.05)

    rank = sum(1 for i in range(first + 1, me) if i != striker)
    if rank == 0:  # defender: between the ball and the own goal
        v.set_label(me, "Back ")
        return drive(v, me, own_x + (bx - own_x) * 0.4, mid_y + (by - mid_y) * 0.4, 0.0)
    v.set_label(me, "Fwd  " if rank == 1 else "Wing ")
    lane = v.field_max_y() * (0.25 if rank % 2 else 0.75)
    x = clamp(bx + side * (20 if rank == 1 else -60), v.field_min_x() + 40, v.field_max_x() - 40)
    return drive(v, me, x, lane, 0.0)
